#include "core/calc/Billing.h"

#include "core/calc/Limits.h"
#include "core/calc/Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace korvan {

namespace {

BillingProblem problemAt(const QString &field, int zone, const QString &message) { return {field, zone, message}; }

QString zoneField(int zone, const char *name)
{
    return QStringLiteral("zones[%1].%2").arg(zone + 1).arg(QLatin1String(name));
}

// A price of the rules: above 0 and within the tariffs' limit, as the project's own prices.
std::optional<BillingProblem> priceProblem(double price, const QString &field, int zone, const QString &what)
{
    if (std::isfinite(price) && price > 0 && price <= MaxTariff)
        return std::nullopt;
    return problemAt(
        field, zone,
        QStringLiteral("Значение %1 должно быть больше 0 и не больше %2.").arg(what, numberText(MaxTariff)));
}

std::optional<BillingProblem> hourProblem(double h, const QString &field, int zone, const QString &what)
{
    if (std::isfinite(h) && h >= 0 && h <= 24)
        return std::nullopt;
    return problemAt(field, zone, QStringLiteral("Значение %1 должно быть в пределах от 0 до 24.").arg(what));
}

// How the messages name a zone: its number, with its name when it has one.
QString zoneRef(const std::vector<BillingZone> &zones, int i)
{
    const QString name = zones[size_t(i)].Name.trimmed();
    return name.isEmpty() ? QString::number(i + 1) : QStringLiteral("%1 («%2»)").arg(i + 1).arg(name);
}

QString rangeText(const HourRange &h) { return numberText(h.T1) + QLatin1Char('-') + numberText(h.T2); }

// The hours of an interval within the day: one piece, or two when it crosses midnight.
std::vector<HourRange> piecesOf(const HourRange &h)
{
    if (h.T1 < h.T2)
        return {h};
    std::vector<HourRange> out;
    if (h.T1 < 24)
        out.push_back({h.T1, 24});
    if (h.T2 > 0)
        out.push_back({0, h.T2});
    return out;
}

constexpr int MaxZoneName = 40;

std::optional<BillingProblem> zoneProblem(const std::vector<BillingZone> &zones, int i)
{
    const BillingZone &z = zones[size_t(i)];
    const QString n = zoneRef(zones, i);
    const QString name = z.Name.trimmed();
    if (name.size() > MaxZoneName || name.contains(QRegularExpression(QStringLiteral("[;=:\\x00-\\x1f]"))))
        return problemAt(zoneField(i, "Name"), i,
                         QStringLiteral("Название зоны %1 («%2») должно быть не длиннее %3 символов и не содержать "
                                        "знаков ; = : и управляющих символов.")
                             .arg(i + 1)
                             .arg(name.left(MaxZoneName + 10))
                             .arg(MaxZoneName));
    for (int j = 0; j < i && !name.isEmpty(); ++j)
        if (zones[size_t(j)].Name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return problemAt(zoneField(i, "Name"), i,
                             QStringLiteral("Название зоны «%1» повторяется (зоны %2 и %3): у каждой зоны должно "
                                            "быть свое название.")
                                 .arg(name)
                                 .arg(j + 1)
                                 .arg(i + 1));
    const QString intervals = zoneField(i, "intervals");
    if (z.intervals.empty())
        return problemAt(intervals, i, QStringLiteral("У зоны %1 не задано ни одного интервала часов.").arg(n));
    for (const HourRange &h : z.intervals) {
        for (const double t : {h.T1, h.T2})
            if (!(std::isfinite(t) && t >= 0 && t <= 24))
                return problemAt(intervals, i,
                                 QStringLiteral("Интервал %1 зоны %2: час %3 должен быть в пределах от 0 до 24.")
                                     .arg(rangeText(h), n, numberText(t)));
        if (piecesOf(h).empty() || h.T1 == h.T2)
            return problemAt(intervals, i,
                             QStringLiteral("Интервал %1 зоны %2 пуст: его начало и окончание совпадают. Интервал "
                                            "через полночь записывается от начала до окончания, например 23-7.")
                                 .arg(rangeText(h), n));
    }
    if (auto p = priceProblem(z.Tarif_a, zoneField(i, "Tarif_a"), i, QStringLiteral("поля \"Tarif_a\" зоны %1").arg(n)))
        return p;
    if (z.Tarif_q)
        if (auto p =
                priceProblem(*z.Tarif_q, zoneField(i, "Tarif_q"), i, QStringLiteral("поля \"Tarif_q\" зоны %1").arg(n)))
            return p;
    return std::nullopt;
}

std::optional<BillingProblem> zonesProblem(const std::vector<BillingZone> &zones)
{
    if (zones.empty())
        return std::nullopt;
    if (int(zones.size()) > MaxBillingZones)
        return problemAt(
            QStringLiteral("zones"), -1,
            QStringLiteral("Зон тарифа может быть не более %1, а задано %2.").arg(MaxBillingZones).arg(zones.size()));
    size_t count = 0;
    for (const BillingZone &z : zones)
        count += z.intervals.size();
    if (count > size_t(MaxZoneIntervals))
        return problemAt(QStringLiteral("zones"), -1,
                         QStringLiteral("Интервалов во всех зонах тарифа может быть не более %1, а задано %2.")
                             .arg(MaxZoneIntervals)
                             .arg(count));
    for (int i = 0; i < int(zones.size()); ++i)
        if (auto p = zoneProblem(zones, i))
            return p;
    // In the order of the day the intervals' hours must follow one another from 0 to 24.
    struct Piece {
        HourRange hours;
        int zone = 0;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < int(zones.size()); ++i)
        for (const HourRange &h : zones[size_t(i)].intervals)
            for (const HourRange &piece : piecesOf(h))
                pieces.push_back({piece, i});
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece &a, const Piece &b) { return a.hours.T1 < b.hours.T1; });
    double reached = 0;
    int previous = -1;
    for (const Piece &p : pieces) {
        if (p.hours.T1 > reached)
            return problemAt(QStringLiteral("zones"), p.zone,
                             QStringLiteral("Зоны тарифа должны покрывать сутки без пропусков: время с %1 до %2 ч "
                                            "не входит ни в одну зону.")
                                 .arg(numberText(reached), numberText(p.hours.T1)));
        if (p.hours.T1 < reached) {
            const QString hours =
                QStringLiteral("с %1 до %2 ч").arg(numberText(p.hours.T1), numberText(std::min(reached, p.hours.T2)));
            if (previous == p.zone)
                return problemAt(zoneField(p.zone, "intervals"), p.zone,
                                 QStringLiteral("Интервалы зоны %1 перекрываются: время %2 входит в два из них.")
                                     .arg(zoneRef(zones, p.zone), hours));
            return problemAt(QStringLiteral("zones"), p.zone,
                             QStringLiteral("Зоны тарифа не должны перекрываться: зоны %1 и %2 обе включают время %3.")
                                 .arg(zoneRef(zones, previous), zoneRef(zones, p.zone), hours));
        }
        reached = p.hours.T2;
        previous = p.zone;
    }
    if (reached < 24)
        return problemAt(QStringLiteral("zones"), -1,
                         QStringLiteral("Зоны тарифа должны покрывать сутки без пропусков: время с %1 до 24 ч не "
                                        "входит ни в одну зону.")
                             .arg(numberText(reached)));
    return std::nullopt;
}

std::optional<BillingProblem> monthsProblem(const std::vector<int> &months)
{
    std::array<bool, 13> seen{};
    for (const int m : months) {
        if (m < 1 || m > 12)
            return problemAt(QStringLiteral("Tg_months"), -1,
                             QStringLiteral("Месяц %1 в поле \"Tg_months\" (месяцы оплаты реактивной энергии) должен "
                                            "быть целым числом от 1 до 12.")
                                 .arg(m));
        if (seen[size_t(m)])
            return problemAt(QStringLiteral("Tg_months"), -1,
                             QStringLiteral("Месяц %1 указан в поле \"Tg_months\" (месяцы оплаты реактивной энергии) "
                                            "больше одного раза.")
                                 .arg(m));
        seen[size_t(m)] = true;
    }
    return std::nullopt;
}

} // namespace

double reactivePay(double Wq, double price, double leadPrice) { return Wq >= 0 ? Wq * price : -Wq * leadPrice; }

std::optional<BillingProblem> checkBillingRules(const BillingRules &rules)
{
    if (auto p = zonesProblem(rules.zones))
        return p;
    if (rules.Tg_limit && !(std::isfinite(*rules.Tg_limit) && *rules.Tg_limit >= 0 && *rules.Tg_limit <= MaxTgLimit))
        return problemAt(
            QStringLiteral("Tg_limit"), -1,
            QStringLiteral("Значение поля \"Tg_limit\" (допустимый tg f) должно быть в пределах от 0 до %1.")
                .arg(numberText(MaxTgLimit)));
    if (rules.Tg_hours) {
        const HourRange &h = *rules.Tg_hours;
        const QString field = QStringLiteral("Tg_hours");
        if (auto p = hourProblem(h.T1, field, -1, QStringLiteral("начала поля \"Tg_hours\"")))
            return p;
        if (auto p = hourProblem(h.T2, field, -1, QStringLiteral("окончания поля \"Tg_hours\"")))
            return p;
        if (!(h.T1 < h.T2))
            return problemAt(field, -1,
                             QStringLiteral("Начало поля \"Tg_hours\" (%1) должно быть меньше его окончания (%2).")
                                 .arg(numberText(h.T1), numberText(h.T2)));
    }
    if (rules.Tarif_q_lead &&
        !(std::isfinite(*rules.Tarif_q_lead) && *rules.Tarif_q_lead >= 0 && *rules.Tarif_q_lead <= MaxTariff))
        return problemAt(QStringLiteral("Tarif_q_lead"), -1,
                         QStringLiteral("Значение поля \"Tarif_q_lead\" (тариф на выданную в сеть реактивную "
                                        "энергию) должно быть в пределах от 0 до %1.")
                             .arg(numberText(MaxTariff)));
    return monthsProblem(rules.Tg_months);
}

bool ruleAppliesIn(const BillingRules &rules, int month)
{
    return rules.Tg_months.empty() ||
           std::find(rules.Tg_months.begin(), rules.Tg_months.end(), month) != rules.Tg_months.end();
}

int ruleMonthCount(const BillingRules &rules)
{
    int k = 0;
    for (int m = 1; m <= 12; ++m)
        k += ruleAppliesIn(rules, m) ? 1 : 0;
    return k;
}

int monthOutsideSeason(const BillingRules &rules)
{
    for (int m = 1; m <= 12; ++m)
        if (!ruleAppliesIn(rules, m))
            return m;
    return 0;
}

double seasonAverage(const BillingRules &rules, double inside, double outside)
{
    const int k = ruleMonthCount(rules);
    if (k == 12)
        return inside;
    return (k * inside + (12 - k) * outside) / 12;
}

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A zone row as the cutting uses it: its hours (the first and the last reaching out without end,
// so that no part of a period is lost) and the zone it belongs to.
struct Row {
    double from = 0, to = 0;
    int zone = 0;
};

double overlap(double a1, double a2, double b1, double b2)
{
    return std::max(0.0, std::min(a2, b2) - std::max(a1, b1));
}

} // namespace

DayBill computeDayBill(const std::vector<BillPeriod> &periods, const BillingRules &rules, double Tarif_a,
                       double Tarif_q, bool inSeason)
{
    DayBill bill;
    const double lead = rules.Tarif_q_lead.value_or(0.0);
    std::vector<Row> rows;
    if (rules.zones.empty()) {
        bill.zones.push_back({{}, {{0, 24}}, Tarif_a, Tarif_q, lead});
        rows.push_back({-Infinity, Infinity, 0});
    } else {
        // The bill's zones in the order given first: those without a name and with the same
        // prices are one (the night of 0-7 and 23-24).
        std::vector<ZoneBill> given;
        for (const BillingZone &z : rules.zones) {
            const double q = z.Tarif_q.value_or(Tarif_q);
            const QString name = z.Name.trimmed();
            auto same = std::find_if(given.begin(), given.end(), [&](const ZoneBill &b) {
                return name.isEmpty() && b.name.isEmpty() && b.Tarif_a == z.Tarif_a && b.Tarif_q == q;
            });
            if (same == given.end())
                same = given.insert(given.end(), ZoneBill{name, {}, z.Tarif_a, q, lead});
            const int zone = int(same - given.begin());
            for (const HourRange &h : z.intervals) {
                same->hours.push_back(h);
                for (const HourRange &piece : piecesOf(h))
                    rows.push_back({piece.T1, piece.T2, zone});
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.from < b.from; });
        // Then in the order of their first hour, each with its intervals in the order of the day.
        std::vector<int> place(given.size(), -1);
        for (Row &r : rows) {
            if (place[size_t(r.zone)] < 0) {
                place[size_t(r.zone)] = int(bill.zones.size());
                ZoneBill &z = bill.zones.emplace_back(std::move(given[size_t(r.zone)]));
                std::stable_sort(z.hours.begin(), z.hours.end(),
                                 [](const HourRange &a, const HourRange &b) { return a.T1 < b.T1; });
            }
            r.zone = place[size_t(r.zone)];
        }
        rows.front().from = -Infinity;
        rows.back().to = Infinity;
    }
    // Outside the season no hour is an allowance hour: what is drawn is free.
    const double h1 = !inSeason ? 0 : rules.Tg_hours ? rules.Tg_hours->T1 : -Infinity;
    const double h2 = !inSeason ? 0 : rules.Tg_hours ? rules.Tg_hours->T2 : Infinity;
    const double tgLimit = rules.Tg_limit.value_or(0.0);

    // First the zones' energies, then each period's share of the money they give.
    struct Part {
        size_t period = 0;
        int zone = 0;
        double Wp = 0, WqPlus = 0, WqMinus = 0, WqPlusIn = 0;
    };
    std::vector<Part> parts;
    for (size_t i = 0; i < periods.size(); ++i) {
        const BillPeriod &p = periods[i];
        const double t = p.T2 - p.T1;
        if (!(t > 0))
            continue;
        for (const Row &r : rows) {
            const double dt = overlap(p.T1, p.T2, r.from, r.to);
            if (dt <= 0)
                continue;
            const double dtIn = overlap(std::max(p.T1, r.from), std::min(p.T2, r.to), h1, h2);
            Part part{i,
                      r.zone,
                      p.Wp * dt / t,
                      std::max(p.Q1, 0.0) * dt,
                      std::max(-p.Q1, 0.0) * dt,
                      std::max(p.Q1, 0.0) * dtIn};
            ZoneBill &z = bill.zones[size_t(r.zone)];
            z.Wp += part.Wp;
            z.WqPlus += part.WqPlus;
            z.WqMinus += part.WqMinus;
            z.WpIn += p.Wp * dtIn / t;
            z.WqPlusIn += part.WqPlusIn;
            parts.push_back(part);
        }
    }
    for (ZoneBill &z : bill.zones) {
        z.Wqb = std::max(0.0, z.WqPlusIn - tgLimit * z.WpIn);
        z.PayA = z.Wp * z.Tarif_a;
        z.PayQ = z.Wqb * z.Tarif_q;
        z.PayLead = z.WqMinus * z.Tarif_q_lead;
        bill.PayA += z.PayA;
        bill.PayQ += z.PayQ + z.PayLead;
        bill.Pay += z.pay();
    }
    bill.periods.resize(periods.size());
    for (const Part &part : parts) {
        const ZoneBill &z = bill.zones[size_t(part.zone)];
        PeriodBill &pb = bill.periods[part.period];
        pb.PayA += part.Wp * z.Tarif_a;
        if (z.WqPlusIn > 0)
            pb.PayQ += z.PayQ * part.WqPlusIn / z.WqPlusIn;
        pb.PayQ += part.WqMinus * z.Tarif_q_lead;
    }
    return bill;
}

QString intervalsText(const std::vector<HourRange> &intervals)
{
    QStringList parts;
    for (const HourRange &h : intervals)
        parts << rangeText(h);
    return parts.join(QStringLiteral(", "));
}

QString zonesText(const std::vector<BillingZone> &zones)
{
    QStringList rows;
    for (const BillingZone &z : zones) {
        QStringList hours;
        for (const HourRange &h : z.intervals)
            hours << rangeText(h);
        QString row = hours.join(QLatin1Char(',')) + QLatin1Char(':') + numberText(z.Tarif_a);
        if (!z.Name.trimmed().isEmpty())
            row = z.Name.trimmed() + QLatin1Char('=') + row;
        if (z.Tarif_q)
            row += QLatin1Char(':') + numberText(*z.Tarif_q);
        rows << row;
    }
    return rows.join(QLatin1Char(';'));
}

std::optional<HourRange> parseHourRange(const QString &text)
{
    const QStringList ends = text.split(QLatin1Char('-'));
    if (ends.size() != 2)
        return std::nullopt;
    const auto t1 = parseEitherDecimal(ends[0]);
    const auto t2 = parseEitherDecimal(ends[1]);
    if (!t1 || !t2)
        return std::nullopt;
    return HourRange{*t1, *t2};
}

namespace {

// A comma both parts intervals and may be a decimal comma ("7-10,17-21", "0-7,5"): a piece
// without a dash is the decimal part of the hour before it (or, first, of the one after it). Each
// way of joining the pieces is tried, the longest interval first.
// `dead` marks the pieces from which no reading exists, so that each is tried once.
bool readIntervals(const QStringList &pieces, qsizetype from, std::vector<HourRange> &out, std::vector<bool> &dead)
{
    if (from == pieces.size())
        return true;
    if (dead[size_t(from)])
        return false;
    for (qsizetype n = std::min<qsizetype>(3, pieces.size() - from); n >= 1; --n) {
        const auto h = parseHourRange(pieces.mid(from, n).join(QLatin1Char(',')));
        if (!h)
            continue;
        out.push_back(*h);
        if (readIntervals(pieces, from + n, out, dead))
            return true;
        out.pop_back();
    }
    dead[size_t(from)] = true;
    return false;
}

} // namespace

std::optional<std::vector<HourRange>> parseIntervals(const QString &text)
{
    QString joined = text;
    joined.replace(QLatin1Char(';'), QLatin1Char(','));
    QStringList pieces = joined.split(QLatin1Char(','));
    for (QString &p : pieces)
        p = p.trimmed();
    std::vector<HourRange> out;
    std::vector<bool> dead(size_t(pieces.size()), false);
    if (pieces.contains(QString()) || pieces.size() > 3 * MaxZoneIntervals || !readIntervals(pieces, 0, out, dead) ||
        out.empty())
        return std::nullopt;
    return out;
}

ZonesParse parseZonesText(const QString &text)
{
    ZonesParse out;
    const QStringList rows = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < rows.size(); ++i) {
        QString row = rows[i].trimmed();
        const auto bad = [&] {
            out.zones.clear();
            out.error = QStringLiteral("Зона %1 (\"%2\") должна быть записана как \"[имя=]интервалы:тариф\" или "
                                       "\"[имя=]интервалы:тариф:тариф на реактивную энергию\", например "
                                       "\"Пик=7-10,17-21:1,5\" или \"7-23:1,2\".")
                            .arg(i + 1)
                            .arg(rows[i].trimmed());
            return out;
        };
        BillingZone z;
        const qsizetype eq = row.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            z.Name = row.left(eq).trimmed();
            row = row.mid(eq + 1);
        }
        const QStringList parts = row.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3)
            return bad();
        const auto hours = parseIntervals(parts[0]);
        const auto a = parseEitherDecimal(parts[1]);
        if (!hours || !a)
            return bad();
        z.intervals = *hours;
        z.Tarif_a = *a;
        if (parts.size() == 3) {
            const auto q = parseEitherDecimal(parts[2]);
            if (!q)
                return bad();
            z.Tarif_q = *q;
        }
        out.zones.push_back(z);
    }
    if (out.zones.empty())
        out.error = QStringLiteral("Не задано ни одной зоны тарифа.");
    return out;
}

MonthsParse parseMonthsText(const QString &text)
{
    MonthsParse out;
    const auto month = [](const QString &t) -> std::optional<int> {
        bool ok = false;
        const int m = t.trimmed().toInt(&ok);
        return ok && m >= 1 && m <= 12 ? std::optional<int>(m) : std::nullopt;
    };
    const QStringList items = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QStringList ends = item.split(QLatin1Char('-'));
        const auto first = ends.size() <= 2 ? month(ends[0]) : std::nullopt;
        const auto last = ends.size() == 2 ? month(ends[1]) : first;
        if (!first || !last) {
            out.months.clear();
            out.error = QStringLiteral("Месяцы должны быть записаны числами от 1 до 12 через запятую, диапазоны - "
                                       "через дефис (например \"11-3\" или \"1,2,11-12\"), а не «%1».")
                            .arg(item.trimmed());
            return out;
        }
        // A range may cross the new year: 11-3 is November to March.
        for (int m = *first;; m = m % 12 + 1) {
            out.months.push_back(m);
            if (m == *last)
                break;
        }
    }
    if (out.months.empty())
        out.error = QStringLiteral("Не задано ни одного месяца.");
    return out;
}

QString monthsText(const std::vector<int> &months)
{
    std::array<bool, 14> in{};
    for (const int m : months)
        if (m >= 1 && m <= 12)
            in[size_t(m)] = true;
    if (std::all_of(in.begin() + 1, in.begin() + 13, [](bool b) { return b; }))
        return QStringLiteral("1-12");
    // Runs of months, one that crosses the new year written as one ("11-3").
    const auto previous = [](int m) { return m == 1 ? 12 : m - 1; };
    QStringList runs;
    for (int m = 1; m <= 12; ++m) {
        if (!in[size_t(m)] || in[size_t(previous(m))])
            continue;
        int last = m;
        while (in[size_t(last % 12 + 1)] && last % 12 + 1 != m)
            last = last % 12 + 1;
        runs << (last == m ? QString::number(m) : QStringLiteral("%1-%2").arg(m).arg(last));
    }
    return runs.join(QLatin1Char(','));
}

} // namespace korvan
