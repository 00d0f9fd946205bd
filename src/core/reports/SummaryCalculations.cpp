#include "core/reports/SummaryCalculations.h"
#include "core/data/Fields.h"

#include "core/calc/Economics.h"
#include "core/calc/Numbers.h"
#include "core/data/ResonanceTables.h"
#include "core/data/TDataModule1.h"
#include "core/project/EconomicsCommands.h"
#include "core/reports/EconomicsReport.h"
#include "core/reports/FormulaTexts.h"
#include "core/reports/ReportContext.h"
#include "core/reports/ResonanceReport.h"
#include "core/reports/VariantWalk.h"
#include "core/reports/WordLayer.h"

namespace korvan {

namespace {

using F = ReportFlag;

const QString Title = QStringLiteral("Расчет показателей сводки");

struct Shown {
    bool saving = false;    // the yearly calculations with compensation
    bool economics = false; // the economics block
    bool resonance = false; // the resonance check, or no supply data to check with
};

Shown shownElsewhere(ReportContext &r)
{
    TDataModule1 &d = r.data;
    const qint64 settings = d.TableReport->isEmpty() ? 0 : d.TableReport->currentKod();
    Shown shown;
    shown.saving = r.on(F::YearHarKomp) && r.on(F::YearKompScore);
    shown.economics = r.on(F::YearHarKomp) && settings > 0 && economicsReportFlag(d.store(), settings);
    shown.resonance = !resonance_tables::supply(d.store(), d.tblProj0->currentKod()) ||
                      (r.on(F::KUHar) && settings > 0 && resonance_tables::reportFlag(d.store(), settings));
    return shown;
}

QString years(const QString &value, double x)
{
    return value + u' ' + russianPlural(x, QStringLiteral("год"), QStringLiteral("года"), QStringLiteral("лет"));
}

void writeVariant(ReportContext &r, const Shown &shown)
{
    TDataModule1 &d = r.data;
    const TTable &v = *d.tblProj2;
    const TTable &project = *d.tblProj0;
    WriteWordLeadLine(r.word,
                      QStringLiteral("Вариант %1 (%2).\r").arg(v.asString(fld::VarNum), v.asString(fld::TipKU)));
    QStringList lines;
    if (!shown.saving) {
        lines << QStringLiteral("Экономия в год: d$Wsкг = $Wsг - $Wsкг = %1 - %2 = %3 грн (оплата за год без "
                                "компенсации и с компенсацией).")
                     .arg(project.asString(fld::PayWs_g), v.asString(fld::PayWs_g), v.asString(fld::DPayWs_g));
        if (v.isNull(fld::Srok))
            lines << QStringLiteral("Срок окупаемости по цене не определен: экономия в год не больше 0 или цена не "
                                    "задана.");
        else
            lines << QStringLiteral("Срок окупаемости по цене: Срок = Цена / d$Wsкг = %1 / %2 = %3.")
                         .arg(v.asString(fld::Cena), v.asString(fld::DPayWs_g),
                              years(v.asString(fld::Srok), v.asFloat(fld::Srok)));
    }
    if (!shown.economics)
        lines << economicsCalculationLines(v.asFloat(fld::Cena), v.asFloat(fld::DPayWs_g), currentEconomics(d),
                                           currentVariantEconomics(d));
    if (!lines.isEmpty())
        WriteWordFormula(r.word, lines.join(u'\r') + QStringLiteral("\r\r"));
    if (!shown.resonance)
        WriteResonanceCheck(r, true);
}

} // namespace

bool needsSummaryCalculations(ReportContext &report)
{
    if (!report.front.summary || report.data.tblProj2->isEmpty())
        return false;
    const Shown shown = shownElsewhere(report);
    return !shown.saving || !shown.economics || !shown.resonance;
}

QString summaryCalculationsNote(ReportContext &report)
{
    if (needsSummaryCalculations(report))
        return QStringLiteral("Расчет показателей - в разделе «%1» в конце отчета.").arg(Title);
    return QStringLiteral("Расчет показателей - в разделах годовых характеристик с компенсацией, экономической "
                          "эффективности и проверки резонанса.");
}

void WriteSummaryCalculations(ReportContext &report)
{
    if (!needsSummaryCalculations(report))
        return;
    const Shown shown = shownElsewhere(report);
    WriteBlockHeading(report, Title + QStringLiteral(".\r\r"), 1);
    const int level = report.sectionLevel;
    // The checks of the variants are parts of this block, not entries of the contents.
    report.sectionLevel = 0;
    TTable &variants = *report.data.tblProj2;
    if (!report.allVariants) {
        writeVariant(report, shown);
    } else {
        const VariantWalk walk(variants);
        for (variants.first(); !variants.eof(); variants.next())
            writeVariant(report, shown);
    }
    report.sectionLevel = level;
}

} // namespace korvan
