#pragma once

#include "core/calc/LoadPeriod.h"

#include <optional>
#include <vector>

namespace korvan {

// Load characteristics without compensation: the values of one load period of project1.db and the
// project's totals in project0.db. Pure functions; the table hooks read the fields into these
// structs and write the results back.
//
// Members carry the field names. A field name with "$" (not allowed in an identifier) is spelt
// with "Pay" in its place: $Wa -> PayWa, $Ws_m -> PayWs_m, D$Wak -> DPayWak.
//
// An empty std::optional is a value without a defined result (a zero divisor); it is stored as
// NULL. No result is NaN or infinite for finite inputs of physical size.

// Line voltage of the installations, kV; I = S / sqrt(3) / 0.38 gives amperes from kVA.
inline constexpr double kLineVoltage = 0.38;

// R(a / b, d), or none when b is 0 or the quotient is not a finite number.
std::optional<double> roundedRatio(double a, double b, int d);

// Apparent power R(sqrt(P^2 + Q^2), 2) and the current R(S / sqrt(3) / 0.38, 2) it draws.
double apparentPower(double P, double Q);
double lineCurrent(double S);

// The project's tariffs and working days; a null day count is passed as 0.
struct TariffInput {
    double Tarif_a = 0; // грн/кВтч
    double Tarif_q = 0; // грн/кВАрч
    int MonthDay = 0;
    int YearDay = 0;
};

// A period's energies and money before they are rounded to be stored. The day's sums add these,
// not the stored values: a graph of many short periods then sums to what its load gives (the
// sixty minutes of an hour to the hour's energy), and rounding happens once, on the totals.
struct PeriodSums {
    double Wa = 0;
    double Wq = 0;
    double Ws = 0;
    double PayWa = 0;
    double PayWq = 0;
    double PayWs = 0;
};

struct PeriodValues {
    double S = 0;
    double I = 0;
    std::optional<double> Cosf; // none when S = 0
    std::optional<double> Tgf;  // none when P = 0
    double Wa = 0;
    double Wq = 0;
    double Ws = 0;
    double PayWa = 0;
    double PayWq = 0;
    double PayWs = 0;
    PeriodSums exact; // the same energies and money unrounded, for the day's sums
};

// Every step uses the rounded results of the earlier ones, as they are read back from the record;
// the unrounded energies and money take the powers as stored (P, Q) and no other rounding.
PeriodValues computePeriod(const LoadPeriod &in, const TariffInput &tariff);

// A load period as the project totals read it: its hours and Q as stored, its energies and money
// unrounded (PeriodValues::exact).
struct StoredPeriod {
    double T1 = 0;
    double T2 = 0;
    double Q = 0;
    double Wa = 0;
    double Wq = 0;
    double Ws = 0;
    double PayWa = 0;
    double PayWq = 0;
    double PayWs = 0;
};

struct ProjectTotals {
    double Wa = 0, Wq = 0, Ws = 0;
    std::optional<double> Psr, Qsr, Ssr; // none when the graph spans no time
    double PayWa = 0, PayWq = 0, PayWs = 0;
    std::optional<double> Cosfe; // none when the sum of Ws is 0
    std::optional<double> Tgfe;  // none when the sum of Wa is 0
    double Wa_m = 0, Wq_m = 0, Ws_m = 0, PayWa_m = 0, PayWq_m = 0, PayWs_m = 0;
    double Wa_g = 0, Wq_g = 0, Ws_g = 0, PayWa_g = 0, PayWq_g = 0, PayWs_g = 0;
    double Qmin = 0, Qmax = 0;
};

// The day's money as a bill under billing rules gives it, unrounded: it stands for the sums of the
// periods' money in the totals.
struct DayPayments {
    double PayA = 0; // active energy
    double PayQ = 0; // reactive energy
    double Pay = 0;  // the whole payment as the bill sums it
};

// The project's totals over its periods, in table order. The sums add the periods' unrounded
// values and stay unrounded; the monthly and yearly values multiply those sums, not the rounded
// daily totals. Empty when the
// project has no period: the stored totals are then left alone.
std::optional<ProjectTotals> computeProjectTotals(const std::vector<StoredPeriod> &periods, const TariffInput &tariff,
                                                  const std::optional<DayPayments> &billed = std::nullopt);

// The days that the monthly and the yearly totals multiply the day's sums by: MonthDay and
// YearDay, or a month of bills' own days.
struct DayCounts {
    double month = 0;
    double year = 0;
};
DayCounts dayCountsOf(const TariffInput &tariff);
std::optional<ProjectTotals> computeProjectTotals(const std::vector<StoredPeriod> &periods, const DayCounts &days,
                                                  const std::optional<DayPayments> &billed = std::nullopt);

} // namespace korvan
