#include "core/calc/Billing.h"

#include "core/calc/Limits.h"
#include "core/calc/Numbers.h"

#include <algorithm>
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
    if (std::isfinite(price) && price >= SmallestMeaningful && price <= MaxTariff)
        return std::nullopt;
    if (price > 0 && price < SmallestMeaningful)
        return problemAt(field, zone,
                         QStringLiteral("Значение %1 слишком мало: %2 (наименьшее значение, кроме нуля, %3).")
                             .arg(what, QString::number(price, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(',')),
                                  numberText(SmallestMeaningful)));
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

std::optional<BillingProblem> zonesProblem(const std::vector<BillingZone> &zones)
{
    if (zones.empty())
        return std::nullopt;
    if (int(zones.size()) > MaxBillingZones)
        return problemAt(
            QStringLiteral("zones"), -1,
            QStringLiteral("Зон тарифа может быть не более %1, а задано %2.").arg(MaxBillingZones).arg(zones.size()));
    for (int i = 0; i < int(zones.size()); ++i) {
        const BillingZone &z = zones[size_t(i)];
        const QString n = QString::number(i + 1);
        if (auto p = hourProblem(z.T1, zoneField(i, "T1"), i, QStringLiteral("поля \"T1\" зоны %1").arg(n)))
            return p;
        if (auto p = hourProblem(z.T2, zoneField(i, "T2"), i, QStringLiteral("поля \"T2\" зоны %1").arg(n)))
            return p;
        if (!(z.T1 < z.T2))
            return problemAt(zoneField(i, "T2"), i,
                             QStringLiteral("Зона %1 пуста: значение поля \"T2\" (%2) должно быть больше значения "
                                            "поля \"T1\" (%3). Зона, которая переходит через полночь, задаётся "
                                            "двумя строками.")
                                 .arg(n, numberText(z.T2), numberText(z.T1)));
        if (auto p =
                priceProblem(z.Tarif_a, zoneField(i, "Tarif_a"), i, QStringLiteral("поля \"Tarif_a\" зоны %1").arg(n)))
            return p;
        if (z.Tarif_q)
            if (auto p = priceProblem(*z.Tarif_q, zoneField(i, "Tarif_q"), i,
                                      QStringLiteral("поля \"Tarif_q\" зоны %1").arg(n)))
                return p;
    }
    // In the order of the day the rows must follow one another from 0 to 24.
    std::vector<int> order(zones.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return zones[size_t(a)].T1 < zones[size_t(b)].T1; });
    double reached = 0;
    int previous = -1;
    for (int i : order) {
        const BillingZone &z = zones[size_t(i)];
        if (z.T1 > reached)
            return problemAt(QStringLiteral("zones"), i,
                             QStringLiteral("Зоны тарифа должны покрывать сутки без пропусков: время с %1 до %2 ч "
                                            "не входит ни в одну зону.")
                                 .arg(numberText(reached), numberText(z.T1)));
        if (z.T1 < reached)
            return problemAt(QStringLiteral("zones"), i,
                             QStringLiteral("Зоны тарифа не должны перекрываться: зоны %1 и %2 обе включают время с "
                                            "%3 до %4 ч.")
                                 .arg(previous + 1)
                                 .arg(i + 1)
                                 .arg(numberText(z.T1), numberText(std::min(reached, z.T2))));
        reached = z.T2;
        previous = i;
    }
    if (reached < 24)
        return problemAt(QStringLiteral("zones"), -1,
                         QStringLiteral("Зоны тарифа должны покрывать сутки без пропусков: время с %1 до 24 ч не "
                                        "входит ни в одну зону.")
                             .arg(numberText(reached)));
    return std::nullopt;
}

} // namespace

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
        !(std::isfinite(*rules.Tarif_q_lead) && *rules.Tarif_q_lead >= 0 && *rules.Tarif_q_lead <= MaxTariff &&
          (*rules.Tarif_q_lead == 0 || *rules.Tarif_q_lead >= SmallestMeaningful)))
        return problemAt(QStringLiteral("Tarif_q_lead"), -1,
                         QStringLiteral("Значение поля \"Tarif_q_lead\" (тариф на выданную в сеть реактивную "
                                        "энергию) должно быть в пределах от 0 до %1.")
                             .arg(numberText(MaxTariff)));
    return std::nullopt;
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
                       double Tarif_q)
{
    DayBill bill;
    const double lead = rules.Tarif_q_lead.value_or(0.0);
    std::vector<Row> rows;
    if (rules.zones.empty()) {
        bill.zones.push_back({{{0, 24}}, Tarif_a, Tarif_q, lead});
        rows.push_back({-Infinity, Infinity, 0});
    } else {
        std::vector<BillingZone> sorted = rules.zones;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const BillingZone &a, const BillingZone &b) { return a.T1 < b.T1; });
        for (const BillingZone &z : sorted) {
            const double q = z.Tarif_q.value_or(Tarif_q);
            // Rows at the same prices are one zone (the night that wraps past midnight).
            auto same = std::find_if(bill.zones.begin(), bill.zones.end(),
                                     [&](const ZoneBill &b) { return b.Tarif_a == z.Tarif_a && b.Tarif_q == q; });
            if (same == bill.zones.end())
                same = bill.zones.insert(bill.zones.end(), ZoneBill{{}, z.Tarif_a, q, lead});
            same->hours.push_back({z.T1, z.T2});
            rows.push_back({z.T1, z.T2, int(same - bill.zones.begin())});
        }
        rows.front().from = -Infinity;
        rows.back().to = Infinity;
    }
    const double h1 = rules.Tg_hours ? rules.Tg_hours->T1 : -Infinity;
    const double h2 = rules.Tg_hours ? rules.Tg_hours->T2 : Infinity;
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

QString zonesText(const std::vector<BillingZone> &zones)
{
    QStringList rows;
    for (const BillingZone &z : zones) {
        QString row = numberText(z.T1) + QLatin1Char('-') + numberText(z.T2) + QLatin1Char(':') + numberText(z.Tarif_a);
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

ZonesParse parseZonesText(const QString &text)
{
    ZonesParse out;
    const QStringList rows = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList parts = rows[i].split(QLatin1Char(':'));
        const auto bad = [&] {
            out.zones.clear();
            out.error = QStringLiteral("Зона %1 (\"%2\") должна быть записана как \"T1-T2:тариф\" или "
                                       "\"T1-T2:тариф:тариф на реактивную энергию\", например \"7-23:1,2\".")
                            .arg(i + 1)
                            .arg(rows[i].trimmed());
            return out;
        };
        if (parts.size() < 2 || parts.size() > 3)
            return bad();
        const auto hours = parseHourRange(parts[0]);
        const auto a = parseEitherDecimal(parts[1]);
        if (!hours || !a)
            return bad();
        BillingZone z{hours->T1, hours->T2, *a, std::nullopt};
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

} // namespace korvan
