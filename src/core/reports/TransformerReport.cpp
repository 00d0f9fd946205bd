#include "core/reports/TransformerReport.h"

#include "core/calc/Numbers.h"
#include "core/data/Fields.h"
#include "core/data/RatingTables.h"
#include "core/data/ResonanceTables.h"
#include "core/data/TDataModule1.h"
#include "core/data/TransformerResults.h"
#include "core/reports/ReportContext.h"
#include "core/reports/WordApplication.h"
#include "core/reports/WordLayer.h"

namespace korvan {

namespace {

QString n2(double x) { return numberText(R(x, 2)); }

// The periods worked out line by line: beyond a day of hourly periods the lines would bury the
// result, and the totals say the same.
constexpr int MaxPeriodLines = 24;

} // namespace

QString capacitorVoltageLine(ReportContext &r)
{
    const auto check = variantCapacitorVoltage(r.data.store(), r.data.tblProj2->currentKod());
    if (!check)
        return {};
    QString line = capacitorVoltageText(*check) + QStringLiteral(" (Uc = Uном / (1 - p / 100)).");
    if (check->marked)
        line += QStringLiteral(" Выберите установку с конденсаторами на большее номинальное напряжение.");
    return line + u'\r';
}

void WriteTransformerCheck(ReportContext &r)
{
    TDataModule1 &d = r.data;
    Store &store = d.store();
    const qint64 project = d.tblProj0->currentKod();
    const auto supply = resonance_tables::supply(store, project);
    const auto transformer = rating_tables::transformer(store, project);
    const auto values = variantTransformer(store, d.tblProj2->currentKod());
    if (!supply || !transformer || !values)
        return;

    WriteWordHeading(r.word, QStringLiteral("Трансформатор.\r\r"), 12, r.sectionLevel);
    CollapseWordSelection(r.word, wdCollapseEnd);

    QString text;
    text += QStringLiteral("Трансформатор: Sт = %1 кВА, uк = %2 %, P0 = %3 кВт, Pк = %4 кВт, I0 = %5 %.\r")
                .arg(numberText(supply->Str), numberText(supply->Uk), numberText(transformer->P0),
                     numberText(transformer->Pk), numberText(transformer->I0));
    if (transformer->metering == Metering::Hv)
        text += QStringLiteral("Учет электроэнергии на стороне высокого напряжения: оплата без компенсации и с ней "
                               "рассчитана по P + ΔPт + P0 и Q + Qт, экономия и срок окупаемости включают "
                               "трансформатор.\r");
    else
        text += QStringLiteral("Учет электроэнергии на стороне низкого напряжения: показатели трансформатора "
                               "приводятся рядом с экономией и в нее не входят.\r");
    text += QStringLiteral("Полная мощность без компенсации S = √(P² + Q²), с компенсацией Sк = √((P + Pп · Qку)² + "
                           "(Q - Qку)²), кВА.\r");
    text += QStringLiteral("Нагрузочные потери ΔPт = Pк · (S / Sт)², кВт; реактивная мощность трансформатора "
                           "Qт = I0 · Sт / 100 + uк · S² / (100 · Sт), кВАр.\r");

    const int shown = int(std::min<size_t>(values->periods.size(), MaxPeriodLines));
    TTable &periods = *d.tblProj3;
    const auto mark = periods.bookmark();
    int i = 0;
    for (periods.first(); !periods.eof() && i < shown; periods.next(), ++i) {
        const TransformerPeriodValues &v = values->periods[size_t(i)];
        text += QStringLiteral("%1 - %2 ч: S = %3 кВА, ΔPт = %4 · (%3 / %5)² = %6 кВт, Qт = %7 кВАр; Sк = %8 кВА, "
                               "ΔPт.к = %9 кВт, Qт.к = %10 кВАр.\r")
                    .arg(periods.asString(fld::T1), periods.asString(fld::T2), n2(v.S), numberText(transformer->Pk),
                         numberText(supply->Str), n2(v.dP), n2(v.QT), n2(v.Sk), n2(v.dPk))
                    .arg(n2(v.QTk));
    }
    periods.gotoBookmark(mark);
    if (values->periods.size() > size_t(shown))
        text += QStringLiteral("(еще %1 периодов рассчитаны так же.)\r").arg(values->periods.size() - size_t(shown));

    const int yearDays = d.tblProj0->asInteger(fld::YearDay);
    text += QStringLiteral("Снижение потерь энергии в трансформаторе за сутки ΔW = Σ (ΔPт - ΔPт.к) · t = %1 кВт·ч, "
                           "за год %1 · %2 = %3 кВт·ч; стоимость за год по тарифам проекта - %4 грн.\r")
                .arg(n2(values->dW_day))
                .arg(yearDays)
                .arg(n2(values->dW_year), n2(values->Money_year));
    text += QStringLiteral("Наибольшая полная мощность: без компенсации %1 кВА (загрузка %2), с компенсацией %3 кВА "
                           "(загрузка %4); высвобождается %5 кВА (%6 % от Sт).\r")
                .arg(n2(values->S_max_before), numberText(R(values->Load_before, 3)), n2(values->S_max_after),
                     numberText(R(values->Load_after, 3)), n2(values->Released_kVA), n2(values->Released_share));
    text += QStringLiteral("Реактивная мощность холостого хода трансформатора I0 · Sт / 100 = %1 · %2 / 100 = %3 кВАр "
                           "обычно покрывается постоянно включенной частью установки (Qfix).\r\r")
                .arg(numberText(transformer->I0), numberText(supply->Str), n2(values->Q0));
    WriteWordParagraph(r.word, text);
}

} // namespace korvan
