#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvan {

// How a supplier bills a day of energy when a project has billing rules: active energy at the
// price of its time-of-day zone, reactive energy only above an allowance of tg(f) times the active
// energy and only in the allowance hours, and reactive energy fed back into the network at a price
// of its own. Pure: the rules and the periods in, the day's bill out.

// One row of the zone table: the hours from T1 to T2 (0 <= T1 < T2 <= 24; a zone that wraps past
// midnight is two rows with the same prices) and the prices of that zone.
struct BillingZone {
    double T1 = 0;
    double T2 = 0;
    double Tarif_a = 0;            // грн/кВтч
    std::optional<double> Tarif_q; // грн/кВАрч; the project's when none
    bool operator==(const BillingZone &) const = default;
};

struct HourRange {
    double T1 = 0;
    double T2 = 0;
    bool operator==(const HourRange &) const = default;
};

// A project's billing rules; every part is optional. Without any of them the project is billed
// as it always was: one price per kWh and one per kVArh, signed reactive energy included.
struct BillingRules {
    std::vector<BillingZone> zones;     // none: the whole day is one zone at the project's prices
    std::optional<double> Tg_limit;     // free reactive energy per kWh; none: every kVArh is billed
    std::optional<HourRange> Tg_hours;  // hours in which reactive energy is billed; none: all day
    std::optional<double> Tarif_q_lead; // price of a kVArh fed back; none: free
    bool isSet() const { return !zones.empty() || Tg_limit || Tg_hours || Tarif_q_lead; }
    bool operator==(const BillingRules &) const = default;
};

inline constexpr int MaxBillingZones = 3;
inline constexpr double MaxTgLimit = 10;

// What is wrong with the rules: the field as the JSON and the dialog name it ("zones",
// "zones[2].Tarif_a", "Tg_limit", "Tg_hours", "Tarif_q_lead") and the message, in Russian.
struct BillingProblem {
    QString field;
    int zone = -1; // index of the zone row concerned, or -1
    QString message;
};
std::optional<BillingProblem> checkBillingRules(const BillingRules &rules);

// One period of the day as the bill reads it: its hours, its active energy (losses included) and
// the reactive power flowing in it (Q without compensation, Q1 with it; below 0 it is fed back).
struct BillPeriod {
    double T1 = 0;
    double T2 = 0;
    double Wp = 0;
    double Q1 = 0;
};

// One zone of the bill: the rows with the same prices taken together. Energies and money are
// unrounded; callers round what they show.
struct ZoneBill {
    std::vector<HourRange> hours; // its rows, in the order of the day
    double Tarif_a = 0, Tarif_q = 0, Tarif_q_lead = 0;
    double Wp = 0;       // active energy
    double WqPlus = 0;   // reactive energy drawn
    double WqMinus = 0;  // reactive energy fed back
    double WpIn = 0;     // active energy inside the allowance hours
    double WqPlusIn = 0; // reactive energy drawn inside the allowance hours
    double Wqb = 0;      // billed reactive energy: max(0, WqPlusIn - Tg_limit * WpIn)
    double PayA = 0;     // Wp * Tarif_a
    double PayQ = 0;     // Wqb * Tarif_q
    double PayLead = 0;  // WqMinus * Tarif_q_lead
    double pay() const { return PayA + PayQ + PayLead; }
};

// A period's own share of the day's money, unrounded: active money at its parts' zone prices,
// reactive money as its share of each zone's billed energy (by its drawn energy inside the
// allowance hours) plus what it feeds back. The periods add up to the day.
struct PeriodBill {
    double PayA = 0;
    double PayQ = 0;
};

struct DayBill {
    std::vector<ZoneBill> zones;     // in the order of their first hour
    std::vector<PeriodBill> periods; // one per period given, in that order
    double PayA = 0;                 // the day's active money
    double PayQ = 0;                 // the day's reactive money, fed-back energy included
    double Pay = 0;                  // the day's payment, zone by zone: the sum of ZoneBill::pay()
    double pay() const { return Pay; }
};

// The bill of one day's periods: each period is cut at the zone borders and at the allowance
// hours, its energies shared out in proportion to the length of each part. Hours outside 0-24
// belong to the first or the last zone. The project's prices stand where the rules give none.
DayBill computeDayBill(const std::vector<BillPeriod> &periods, const BillingRules &rules, double Tarif_a,
                       double Tarif_q);

// The zone rows as one line of text, "0-7:0,5;7-23:1,2:0,6;23-24:0,5" (hours:active[:reactive]),
// and back; the reading accepts a decimal point or a comma. None, with the message, on bad text.
QString zonesText(const std::vector<BillingZone> &zones);
struct ZonesParse {
    std::vector<BillingZone> zones;
    QString error; // empty when the text was read
};
ZonesParse parseZonesText(const QString &text);
// "7-23" as an hour range.
std::optional<HourRange> parseHourRange(const QString &text);

} // namespace korvan
