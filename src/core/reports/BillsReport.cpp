#include "core/reports/BillsReport.h"
#include "core/data/Fields.h"

#include "core/calc/Numbers.h"
#include "core/data/BillTables.h"
#include "core/data/ProjectResults.h"
#include "core/data/TDataModule1.h"
#include "core/reports/ReportContext.h"
#include "core/reports/ReportTables.h"
#include "core/reports/WordLayer.h"

namespace korvan {

namespace {

const char *const MonthNames[MonthsInYear] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                              "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// A month's value of the field whose yearly form is given.
std::optional<double> monthValue(const BillMonth &m, int variant, const QString &yearField)
{
    if (variant < 0) {
        const ProjectTotals &t = m.project;
        const std::pair<QString, double> fields[] = {{fld::Wa_g, t.Wa_m},       {fld::Wq_g, t.Wq_m},
                                                     {fld::Ws_g, t.Ws_m},       {fld::PayWa_g, t.PayWa_m},
                                                     {fld::PayWq_g, t.PayWq_m}, {fld::PayWs_g, t.PayWs_m}};
        for (const auto &[field, v] : fields)
            if (field == yearField)
                return v;
        return std::nullopt;
    }
    if (size_t(variant) >= m.variants.size() || !m.variants[size_t(variant)])
        return std::nullopt;
    const VariantTotals &t = *m.variants[size_t(variant)];
    const std::pair<QString, double> fields[] = {{fld::Wp_g, t.Wp_m},       {fld::Wq_g, t.Wq_m},
                                                 {fld::Ws_g, t.Ws_m},       {fld::PayWp_g, t.PayWp_m},
                                                 {fld::PayWq_g, t.PayWq_m}, {fld::PayWs_g, t.PayWs_m}};
    for (const auto &[field, v] : fields)
        if (field == yearField)
            return v;
    return std::nullopt;
}

} // namespace

QString monthsSumText(const BillMonthTable &months, int variant, const QString &yearField)
{
    QStringList terms;
    for (const BillMonth &m : months.months) {
        const std::optional<double> v = monthValue(m, variant, yearField);
        terms << (v ? numberText(*v) : QStringLiteral("?"));
    }
    return terms.join(QStringLiteral(" + "));
}

void WriteBillMonths(ReportContext &report)
{
    TDataModule1 &d = report.data;
    const qint64 kod = d.tblProj0->currentKod();
    const std::optional<MonthlyBills> bills = projectMonthlyBills(d.store(), kod);
    if (!bills)
        return;
    const BillMonthTable table = projectBillMonths(d.store(), kod);
    if (table.months.empty())
        return;
    QStringList header{QStringLiteral("Месяц"), QStringLiteral("Wp, кВтч"), QStringLiteral("Wq, кВАрч")};
    for (const QString &v : table.variants)
        header << QStringLiteral("Экономия, грн, вариант %1").arg(v);
    QList<QStringList> rows;
    // The year's row adds the months as they are printed: the table recomputes by hand.
    double wp = 0, wq = 0;
    std::vector<std::optional<double>> savings(size_t(table.variants.size()), 0.0);
    for (const BillMonth &m : table.months) {
        QStringList row{QString::fromUtf8(MonthNames[m.bill.Month - 1]), numberText(m.bill.Wp), numberText(m.bill.Wq)};
        wp += m.bill.Wp;
        wq += m.bill.Wq;
        for (size_t v = 0; v < savings.size(); ++v) {
            const std::optional<VariantTotals> &t = v < m.variants.size() ? m.variants[v] : std::nullopt;
            const bool known = t && t->DPayWs_m;
            row << (known ? fixedText(*t->DPayWs_m, 2) : QString());
            if (known && savings[v])
                *savings[v] += R(*t->DPayWs_m, 2);
            else
                savings[v] = std::nullopt;
        }
        rows << row;
    }
    QStringList total{table.months.size() == MonthsInYear ? QStringLiteral("За год")
                                                          : QStringLiteral("За %1 мес.").arg(table.months.size()),
                      numberText(wp), numberText(wq)};
    for (const std::optional<double> &s : savings)
        total << (s ? fixedText(R(*s, 2), 2) : QString());
    rows << total;
    WriteTextTable(report, QStringLiteral("По месяцам."), header, rows);
    const QString source = QStringLiteral("Суточный график построен по характерному графику «%1» (%2), "
                                          "масштабированному по счетам за электроэнергию.")
                               .arg(bills->enterprise, bills->industry);
    WriteWordParagraph(report.word,
                       source +
                           (billYearOf(*bills) ? QStringLiteral(" Годовые значения - суммы двенадцати месяцев.")
                                               : QStringLiteral(" Годовые значения - суточные, умноженные на "
                                                                "число рабочих дней в году.")) +
                           QStringLiteral("\r"),
                       10);
}

} // namespace korvan
