#include "core/reports/BillingReport.h"
#include "core/data/Fields.h"

#include "core/calc/Numbers.h"
#include "core/data/TDataModule1.h"
#include "core/project/ZoneTable.h"
#include "core/reports/ReportContext.h"
#include "core/reports/word/WordDocument.h"
#include "core/reports/WordApplication.h"
#include "core/reports/WordLayer.h"

namespace korvan {

namespace {

QString n2(double x) { return numberText(R(x, 2)); }

// A zone in the report's lines: its hours, after its name when it has one ("«Пик» 7-10, 17-21").
QString zoneName(const ZoneBill &z)
{
    return z.name.isEmpty() ? zoneHoursText(z) : QStringLiteral("«%1» %2").arg(z.name, zoneHoursText(z));
}

QString rulesText(const BillingRules &rules, const DayBill &bill)
{
    QString text;
    if (rules.zones.empty()) {
        text += QStringLiteral("Зоны суток не заданы: тарифы проекта на все сутки.\r");
    } else {
        for (const ZoneBill &z : bill.zones)
            text += QStringLiteral("Зона %1 ч: тариф на активную электроэнергию - %2 грн/кВтч, на реактивную - %3 "
                                   "грн/кВАрч.\r")
                        .arg(zoneName(z), numberText(z.Tarif_a), numberText(z.Tarif_q));
    }
    text += rules.Tg_limit ? QStringLiteral("Допустимый tg(f) - %1: реактивная энергия до %1 · Wp не оплачивается.\r")
                                 .arg(numberText(*rules.Tg_limit))
                           : QStringLiteral("Допустимый tg(f) не задан: оплачивается вся потребленная реактивная "
                                            "энергия.\r");
    if (rules.Tg_hours)
        text += QStringLiteral("Реактивная энергия оплачивается с %1 до %2 ч; вне этих часов она бесплатна.\r")
                    .arg(numberText(rules.Tg_hours->T1), numberText(rules.Tg_hours->T2));
    if (!rules.Tg_months.empty())
        text += QStringLiteral("Реактивная энергия оплачивается в месяцы %1 (%2 мес. в году); в остальные месяцы "
                               "потребленная реактивная энергия бесплатна.\r")
                    .arg(monthsText(rules.Tg_months))
                    .arg(ruleMonthCount(rules));
    text += QStringLiteral("Тариф на выданную в сеть реактивную энергию - %1 грн/кВАрч.\r\r")
                .arg(numberText(rules.Tarif_q_lead.value_or(0.0)));
    return text;
}

void writeZoneCalculations(WordApplication &word, const DayBill &bill, const QString &kind, double tgLimit, bool hours)
{
    WriteWordLeadLine(word,
                      QStringLiteral("Расчет %1%2:\r")
                          .arg(kind, hours ? QStringLiteral(" (Wq+ и Wp в Wqb - внутри часов оплаты)") : QString()));
    double day = 0;
    for (const ZoneBill &z : bill.zones) {
        WriteWordFormula(word, QStringLiteral("Зона %1 ч: Wqb = max(0; %2 - %3 · %4) = %5 кВАрч;\r")
                                   .arg(zoneName(z), n2(z.WqPlusIn), numberText(tgLimit), n2(z.WpIn), n2(z.Wqb)));
        WriteWordFormula(word, QStringLiteral("$W = %1 · %2 + %3 · %4 + %5 · %6 = %7 грн.\r")
                                   .arg(n2(z.Wp), numberText(z.Tarif_a), n2(z.Wqb), numberText(z.Tarif_q),
                                        n2(z.WqMinus), numberText(z.Tarif_q_lead), n2(z.pay())));
        day += z.pay();
    }
    WriteWordFormula(word, QStringLiteral("Оплата за сутки $Ws = %1 грн.\r\r").arg(n2(day)));
}

} // namespace

void WriteBillingSection(ReportContext &r)
{
    TDataModule1 &d = r.data;
    if (d.tblProj0->isEmpty())
        return;
    const std::optional<qint64> variant =
        d.tblProj2->isEmpty() ? std::nullopt : std::optional<qint64>(d.tblProj2->currentKod());
    const ProjectBills bills = projectBills(d.store(), d.tblProj0->currentKod(), variant);
    if (!bills.without)
        return;
    WriteWordHeading(r.word, QStringLiteral("Оплата по зонам суток.\r\r"), 12, r.sectionLevel);
    CollapseWordSelection(r.word, wdCollapseEnd);
    WriteWordParagraph(r.word, rulesText(bills.rules, *bills.without));

    const ZoneTable table = zoneTable(bills);
    QString cells;
    for (const QString &cell : table.header)
        cells += cell + u'\t';
    for (const QStringList &row : table.rows)
        for (const QString &cell : row)
            cells += cell + u'\t';
    r.word.activeDocument().selection().insertAfter(cells);
    FinishReportTable(r.word, int(table.header.size()), wdAlignParagraphCenter, true);

    WriteWordLeadLine(r.word, QStringLiteral("Формулы:\r"));
    WriteWordFormula(
        r.word, QStringLiteral("Каждый период делится границами зон и часов оплаты реактивной энергии на части; "
                               "часть получает энергии периода пропорционально своей длительности Δt.\r"
                               "Wp = Σ Wa · Δt / t (с компенсацией Wak); Wq+ = Σ max(Q1; 0) · Δt; "
                               "Wq- = Σ max(-Q1; 0) · Δt (без компенсации Q1 = Q).\r"
                               "Wqb = max(0; Wq+ - Tg_limit · Wp) по частям внутри часов оплаты.\r"
                               "$W = Wp · Tarif_a + Wqb · Tarif_q + Wq- · Tarif_q_lead; $Ws = Σ $W по зонам.\r\r"));
    const double tgLimit = bills.rules.Tg_limit.value_or(0.0);
    const bool hours = bills.rules.Tg_hours.has_value();
    const QString inside =
        bills.withoutOutside ? QStringLiteral(" в месяц из %1").arg(monthsText(bills.rules.Tg_months)) : QString();
    const QString variantText = QStringLiteral("с компенсацией (вариант %1)").arg(d.tblProj2->asString(fld::VarNum));
    writeZoneCalculations(r.word, *bills.without, QStringLiteral("без компенсации") + inside, tgLimit, hours);
    if (bills.with)
        writeZoneCalculations(r.word, *bills.with, variantText + inside, tgLimit, hours);
    if (!bills.withoutOutside)
        return;
    // Outside the season nothing drawn is billed: only active energy and energy fed back.
    const QString outside = QStringLiteral(" в месяц вне %1").arg(monthsText(bills.rules.Tg_months));
    writeZoneCalculations(r.word, *bills.withoutOutside, QStringLiteral("без компенсации") + outside, tgLimit, hours);
    if (bills.withOutside)
        writeZoneCalculations(r.word, *bills.withOutside, variantText + outside, tgLimit, hours);
    const int k = ruleMonthCount(bills.rules);
    WriteWordFormula(r.word, QStringLiteral("Оплата за год: $Wsг = YearDay · (%1 · $Ws в сезоне + %2 · $Ws вне "
                                            "сезона) / 12.\r\r")
                                 .arg(k)
                                 .arg(12 - k));
}

} // namespace korvan
