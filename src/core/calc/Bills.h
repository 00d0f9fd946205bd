#pragma once

#include "core/InputProblem.h"
#include "core/calc/LoadPeriod.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace korvan {

// The customer's monthly electricity bills and the daily load graph made from them: a typical
// graph (P and Q in per cent of its maxima) scaled so that its daily energies times the month's
// working days equal the bill's energies. Pure: the bills come in as values, the graph goes out.

inline constexpr int MonthsInYear = 12;

// One month's bill: active energy Wp (kWh), reactive energy Wq (kvarh) and the working days of
// that month. Days is whole for a bill; the average of several bills may have a fraction.
struct Bill {
    int Month = 1;
    double Wp = 0;
    double Wq = 0;
    double Days = 0;
};

// Which bill the project's graph is made from: one chosen month, the average of the bills, or
// the month of the largest Wp (the earliest of equal ones).
struct BillBasis {
    enum Kind { Month, Average, Largest };
    Kind kind = Average;
    int month = 0; // for Month
    bool operator==(const BillBasis &) const = default;
};

// The bills of a project with their basis and whether its year is the sum of the twelve months.
struct BillsInput {
    std::vector<Bill> months; // in the order given; each month at most once
    BillBasis basis;
    bool yearly = false;
};

// A bill's row as typed or read from a file; an empty Days takes the project's MonthDay.
struct BillText {
    QString Month, Wp, Wq, Days;
};

// The columns of a bill's row, in the order of BillText; an input problem's field is
// row * BillColumns + column.
inline constexpr int BillColumns = 4;
// After the last row's fields come the basis, the yearly option and the typical graph.
int basisField(int rows);
int yearlyField(int rows);
int typicalField(int rows);

// The rows as bills, or the problem of the first refused cell (a number that is no number, a
// month outside 1-12 or given twice, a negative energy, days outside 1-31), naming the row and
// the field.
std::vector<Bill> parseBills(const QList<BillText> &rows, int monthDay);

// "average", "max" or a month number 1-12; nothing for any other text.
std::optional<BillBasis> parseBasis(const QString &text);
QString basisText(const BillBasis &basis);

// The checks of the bills against each other and the typical graph: none at all or more than
// twelve, the yearly option with fewer than twelve, a basis month without a bill, an energy that
// the typical graph cannot carry (a Wq above 0 while its reactive values are all 0, and the same
// for Wp). The first problem, naming the field.
std::optional<InputProblem> billsProblem(const BillsInput &in, const std::vector<LoadPeriod> &typical);

// The bill of the basis: the chosen month's, the largest Wp's, or the average of the bills
// (mean Wp, Wq and Days, so that its daily energies are the sums over the sum of the days).
Bill basisBill(const BillsInput &in);

// Σ v_i · Δt_i / 100 over the typical graph's P (active) or Q values: the graph's daily energy
// per unit of its maximum.
double typicalDailyShare(const std::vector<LoadPeriod> &typical, bool active);

struct BillMaxima {
    double Pmax = 0;
    double Qmax = 0;
};
// Pmax = Wp / (Days · Σ p_i Δt_i / 100), Qmax likewise; 0 for an energy of 0.
BillMaxima billMaxima(const Bill &bill, const std::vector<LoadPeriod> &typical);

// The typical graph at these maxima: each P% and Q% times its maximum over 100, as whole kW and
// kVAr, halves to even.
std::vector<LoadPeriod> scaleTypicalGraph(const std::vector<LoadPeriod> &typical, double pmax, double qmax);
// The typical graph scaled to a bill: each power to 0,01 kW (kVAr), what the rounding of the
// periods so far took from the day's energy (or added) carried into the next period that draws
// any, so that the day's energies stay the bill's within half a hundredth of a kWh per hour of
// the last period, whatever the size of the bill. A period at 0 stays at 0.
std::vector<LoadPeriod> scaleGraphToBill(const std::vector<LoadPeriod> &typical, double pmax, double qmax);
std::vector<LoadPeriod> billGraph(const Bill &bill, const std::vector<LoadPeriod> &typical);

} // namespace korvan
