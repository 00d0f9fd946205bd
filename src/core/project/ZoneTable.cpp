#include "core/project/ZoneTable.h"

#include "core/calc/Numbers.h"

namespace korvan {

namespace {

QString money(double x) { return numberText(R(x, 2)); }

QStringList zoneRow(const QString &zone, const QString &kind, const ZoneBill &z)
{
    return {zone,          kind,
            money(z.Wp),   money(z.WqPlus),
            money(z.Wqb),  money(z.WqMinus),
            money(z.PayA), money(z.PayQ + z.PayLead),
            money(z.pay())};
}

// The day as one zone: the sums of the zones.
ZoneBill dayOf(const DayBill &bill)
{
    ZoneBill day;
    for (const ZoneBill &z : bill.zones) {
        day.Wp += z.Wp;
        day.WqPlus += z.WqPlus;
        day.WqMinus += z.WqMinus;
        day.Wqb += z.Wqb;
        day.PayA += z.PayA;
        day.PayQ += z.PayQ;
        day.PayLead += z.PayLead;
    }
    return day;
}

// A day's sums times a number of days.
ZoneBill times(ZoneBill z, double days)
{
    for (double *x : {&z.Wp, &z.WqPlus, &z.WqMinus, &z.Wqb, &z.PayA, &z.PayQ, &z.PayLead})
        *x *= days;
    return z;
}

} // namespace

QString zoneHoursText(const ZoneBill &zone) { return intervalsText(zone.hours); }

QString zoneLabel(const ZoneBill &zone)
{
    return zone.name.isEmpty() ? zoneHoursText(zone) : zone.name + QStringLiteral(": ") + zoneHoursText(zone);
}

ZoneTable zoneTable(const ProjectBills &bills)
{
    ZoneTable t;
    t.header = {QStringLiteral("Зона, ч"),    QStringLiteral("Расчет"),     QStringLiteral("Wp, кВтч"),
                QStringLiteral("Wq+, кВАрч"), QStringLiteral("Wqb, кВАрч"), QStringLiteral("Wq-, кВАрч"),
                QStringLiteral("$Wp, грн"),   QStringLiteral("$Wq, грн"),   QStringLiteral("$Ws, грн")};
    if (!bills.without)
        return t;
    const QString without = QStringLiteral("без компенсации");
    const QString with = QStringLiteral("с компенсацией");
    for (size_t i = 0; i < bills.without->zones.size(); ++i) {
        const ZoneBill &z = bills.without->zones[i];
        const QString name = zoneLabel(z);
        t.rows << zoneRow(name, without, z);
        if (bills.with && i < bills.with->zones.size())
            t.rows << zoneRow(name, with, bills.with->zones[i]);
    }
    const QString day = QStringLiteral("сутки");
    t.rows << zoneRow(day, without, dayOf(*bills.without));
    if (bills.with)
        t.rows << zoneRow(day, with, dayOf(*bills.with));
    if (!bills.withoutOutside)
        return t;
    // A season of the rule: the day outside it, then a month inside it and one outside it.
    const QString outside = QStringLiteral("сутки вне месяцев %1").arg(monthsText(bills.rules.Tg_months));
    t.rows << zoneRow(outside, without, dayOf(*bills.withoutOutside));
    if (bills.withOutside)
        t.rows << zoneRow(outside, with, dayOf(*bills.withOutside));
    const auto monthRows = [&](const QString &label, const DayBill &noComp, const std::optional<DayBill> &comp) {
        t.rows << zoneRow(label, without, times(dayOf(noComp), bills.monthDays));
        if (comp)
            t.rows << zoneRow(label, with, times(dayOf(*comp), bills.monthDays));
    };
    monthRows(QStringLiteral("месяц из %1").arg(monthsText(bills.rules.Tg_months)), *bills.without, bills.with);
    monthRows(QStringLiteral("месяц вне %1").arg(monthsText(bills.rules.Tg_months)), *bills.withoutOutside,
              bills.withOutside);
    return t;
}

} // namespace korvan
