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

} // namespace

QString zoneHoursText(const ZoneBill &zone)
{
    QStringList parts;
    for (const HourRange &h : zone.hours)
        parts << numberText(h.T1) + QLatin1Char('-') + numberText(h.T2);
    return parts.join(QStringLiteral(", "));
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
        const QString name = zoneHoursText(z);
        t.rows << zoneRow(name, without, z);
        if (bills.with && i < bills.with->zones.size())
            t.rows << zoneRow(name, with, bills.with->zones[i]);
    }
    const QString day = QStringLiteral("сутки");
    t.rows << zoneRow(day, without, dayOf(*bills.without));
    if (bills.with)
        t.rows << zoneRow(day, with, dayOf(*bills.with));
    return t;
}

} // namespace korvan
