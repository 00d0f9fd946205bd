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

struct HourRange {
    double T1 = 0;
    double T2 = 0;
    bool operator==(const HourRange &) const = default;
};

// A zone of the day: a category of hours at its own prices, in one or more intervals. An interval
// runs from T1 to T2 (0-24); one with T1 > T2 crosses midnight ("23-7": 23-24 and 0-7).
struct BillingZone {
    QString Name;                     // may be empty
    double Tarif_a = 0;               // грн/кВтч
    std::optional<double> Tarif_q;    // грн/кВАрч; the project's when none
    std::vector<HourRange> intervals; // in the order given
    bool operator==(const BillingZone &) const = default;
};

// A project's billing rules; every part is optional. Without any of them the project is billed
// as it always was: one price per kWh and one per kVArh drawn, energy fed back free.
struct BillingRules {
    std::vector<BillingZone> zones;     // none: the whole day is one zone at the project's prices
    std::optional<double> Tg_limit;     // free reactive energy per kWh; none: every kVArh is billed
    std::optional<HourRange> Tg_hours;  // hours in which reactive energy is billed; none: all day
    std::optional<double> Tarif_q_lead; // price of a kVArh fed back; none: free
    std::vector<int> Tg_months;         // months (1-12) in which reactive energy is billed; none: all
    bool isSet() const { return !zones.empty() || Tg_limit || Tg_hours || Tarif_q_lead || !Tg_months.empty(); }
    bool operator==(const BillingRules &) const = default;
};

inline constexpr int MaxBillingZones = 4;
inline constexpr int MaxZoneIntervals = 12; // over all the zones
inline constexpr double MaxTgLimit = 10;

// The season of the reactive energy rule: whether it applies in a month (1-12), in how many
// months of the year, and one month outside it (0 when it applies all year).
bool ruleAppliesIn(const BillingRules &rules, int month);
int ruleMonthCount(const BillingRules &rules);
int monthOutsideSeason(const BillingRules &rules);
// The money of the year's average day from a day inside the season and one outside it:
// (k * inside + (12 - k) * outside) / 12, k the months of the rule. YearDay times it is the year.
double seasonAverage(const BillingRules &rules, double inside, double outside);

// The money for reactive energy Wq (kVArh) as every bill counts it: energy drawn (Wq > 0) at its
// price, energy fed back (Wq < 0) at the price of leading energy, free unless a rule sets one.
// Never below 0: no supplier pays for reactive energy fed back into its network.
double reactivePay(double Wq, double price, double leadPrice = 0);

// What is wrong with the rules: the field as the JSON and the dialog name it ("zones",
// "zones[2].Tarif_a", "zones[1].intervals", "zones[3].Name", "Tg_limit", "Tg_hours",
// "Tarif_q_lead", "Tg_months") and the message, in Russian.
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

// One zone of the bill: a zone of the rules; zones without a name and with the same prices are
// one (a night given as 0-7 and 23-24). Energies and money are unrounded; callers round what
// they show.
struct ZoneBill {
    QString name;
    std::vector<HourRange> hours; // its intervals (T1 > T2 across midnight), in the order of the day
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
// A day of a month outside the rule's season (inSeason false) draws its reactive energy free;
// energy fed back is billed all year.
DayBill computeDayBill(const std::vector<BillPeriod> &periods, const BillingRules &rules, double Tarif_a,
                       double Tarif_q, bool inSeason = true);

// A zone's intervals as text, "7-10, 17-21".
QString intervalsText(const std::vector<HourRange> &intervals);

// The zones as one line of text, "Пик=7-10,17-21:1,5:0,02;Ночь=23-7:0,5"
// (name=intervals:active[:reactive], the name optional), and back; the reading accepts a decimal
// point or a comma. None, with the message, on bad text.
QString zonesText(const std::vector<BillingZone> &zones);
struct ZonesParse {
    std::vector<BillingZone> zones;
    QString error; // empty when the text was read
};
ZonesParse parseZonesText(const QString &text);
// "7-23" as an hour range.
std::optional<HourRange> parseHourRange(const QString &text);
// "7-10, 17-21" (commas or semicolons between) as intervals; none on bad text or no interval.
std::optional<std::vector<HourRange>> parseIntervals(const QString &text);

// Months as text, "11-3" or "1,2,11-12" (a range may cross the new year), and back as the
// shortest such text of the months in calendar order. None, with the message, on bad text.
struct MonthsParse {
    std::vector<int> months; // as written, ranges expanded
    QString error;
};
MonthsParse parseMonthsText(const QString &text);
QString monthsText(const std::vector<int> &months);

} // namespace korvan
