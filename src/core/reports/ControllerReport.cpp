#include "core/reports/ControllerReport.h"

#include "core/calc/Numbers.h"
#include "core/compensation/ControllerCommands.h"
#include "core/data/ControllerTables.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "core/reports/ReportContext.h"
#include "core/reports/ReportTables.h"
#include "core/reports/WordLayer.h"

namespace korvan {

namespace {

QString n2(double x) { return numberText(R(x, 2)); }
QString n3(double x) { return numberText(R(x, 3)); }

QString settingsText(const VariantController &vc)
{
    const ControllerParams &p = vc.result.params;
    QString text = QStringLiteral("Целевой cos(f) регулятора - %1.\r").arg(numberText(p.Cos_target));
    text += QStringLiteral("Порог срабатывания Band - %1 кВАр").arg(n3(p.Band));
    if (p.Ck && p.CT)
        text += QStringLiteral(" (C/k %1 А при трансформаторе тока %2/5 А, Uном %3 В)")
                    .arg(n3(*p.Ck), numberText(*p.CT), numberText(vc.Unom));
    else if (!vc.settings.Band)
        text += QStringLiteral(" (0,65 мощности наименьшей ступени)");
    text += QStringLiteral(".\r");
    text += QStringLiteral("Задержка переключения Delay - %1 с; время разряда Reclose - %2 с.\r")
                .arg(numberText(p.Delay), numberText(p.Reclose));
    text += QStringLiteral("Ресурс контактора Life - %1 коммутаций.\r").arg(numberText(p.Life));
    if (vc.input.Qfix > 0)
        text += QStringLiteral("Постоянно включенные модули (%1 кВАр) не переключаются и в ступени не входят.\r")
                    .arg(numberText(vc.input.Qfix));
    return text + u'\r';
}

void writeSteps(ReportContext &r, const VariantController &vc)
{
    const ControllerResult &res = vc.result;
    QList<QStringList> rows;
    for (const ControllerStepResult &s : res.steps)
        rows << QStringList{QString::number(s.Step), numberText(s.Qstup), QString::number(s.Closings_day),
                            numberText(s.Closings_year)};
    WriteTextTable(r, QStringLiteral("Ступени регулятора."),
                   {QStringLiteral("Ступень"), QStringLiteral("Qступ, кВАр"), QStringLiteral("Включений в сутки"),
                    QStringLiteral("Включений в год")},
                   rows);
    QString text;
    if (res.Life_years)
        text += QStringLiteral("Самая загруженная ступень включается %1 раз в сутки; ресурс ее контактора "
                               "исчерпается через %2 лет.\r")
                    .arg(res.busiestClosings())
                    .arg(n2(*res.Life_years));
    else
        text += QStringLiteral("В установившемся режиме ступени не переключаются: ресурс контакторов не "
                               "расходуется.\r");
    text += QStringLiteral("Реактивная энергия за сутки с регулятором: потреблено Wq = %1 кВАрч, выдано в сеть "
                           "Wq_lead = %2 кВАрч.\r")
                .arg(n2(res.Wq), n2(res.Wq_lead));
    text += QStringLiteral("Оплата за сутки с регулятором - %1 грн, по режиму подбора модулей - %2 грн; разница за "
                           "год (по режиму минус с регулятором) - %3 грн.\r")
                .arg(n2(res.Payment), n2(res.Payment_mode), n2(res.Saving_diff_year));
    if (res.Below_target_share)
        text += QStringLiteral("cos(f) ниже целевого - %1 % рабочего времени.\r")
                    .arg(numberText(R(*res.Below_target_share * 100, 2)));
    WriteWordParagraph(r.word, text + u'\r');
}

void writeFormulas(ReportContext &r, const VariantController &vc)
{
    const ControllerResult &res = vc.result;
    const ControllerParams &p = res.params;
    WriteWordLeadLine(r.word, QStringLiteral("Формулы:\r"));
    QString text = QStringLiteral(
        "d = Q - Qfix - Qc - P · tg(arccos Cos_target), где Qc - мощность включенных ступеней.\r"
        "Ступень включается, когда d ≥ Band держится Delay секунд: отключенная не менее Reclose секунд ступень "
        "с наибольшей Qступ, для которой Qступ - d ≤ Band (из равных - отключенная дольше других).\r"
        "Ступень отключается, когда d ≤ -Band держится Delay секунд: включенная ступень с наибольшей Qступ, "
        "для которой d + Qступ ≤ Band (из равных - включенная дольше других).\r"
        "После каждого переключения задержка отсчитывается заново; за раз переключается одна ступень. Сутки "
        "моделируются дважды от отключенных ступеней, показаны вторые.\r");
    if (p.Ck && p.CT)
        text += QStringLiteral("Band = C/k · (CT / 5) · √3 · Uном / 1000 = %1 · (%2 / 5) · √3 · %3 / 1000 = %4 "
                               "кВАр.\r")
                    .arg(n3(*p.Ck), numberText(*p.CT), numberText(vc.Unom), n3(p.Band));
    if (res.Life_years)
        text += QStringLiteral("Срок службы контактора = Life / (Nсут · YearDay) = %1 / (%2 · %3) = %4 лет.\r")
                    .arg(numberText(p.Life))
                    .arg(res.busiestClosings())
                    .arg(numberText(vc.input.tariff.YearDay), n2(*res.Life_years));
    text +=
        QStringLiteral("Разница за год = ($Ws режима - $Ws регулятора) · YearDay = (%1 - %2) · %3 = %4 грн.\r\r")
            .arg(n2(res.Payment_mode), n2(res.Payment), numberText(vc.input.tariff.YearDay), n2(res.Saving_diff_year));
    WriteWordFormula(r.word, text);
}

} // namespace

void WriteControllerSection(ReportContext &r)
{
    TDataModule1 &d = r.data;
    if (d.tblProj2->isEmpty())
        return;
    const qint64 variant = d.tblProj2->currentKod();
    if (!variantController(d.store(), variant).isSet())
        return;
    WriteWordHeading(r.word, QStringLiteral("Работа регулятора.\r\r"), 12, r.sectionLevel);
    CollapseWordSelection(r.word, wdCollapseEnd);
    VariantController vc;
    try {
        vc = runVariantController(d.store(), variant);
    } catch (const KorvanError &e) {
        WriteWordParagraph(r.word, e.message() + QStringLiteral("\r\r"));
        return;
    }
    WriteWordParagraph(r.word, settingsText(vc));
    writeSteps(r, vc);
    writeFormulas(r, vc);
}

} // namespace korvan
