#include "core/reports/ReportFrontPage.h"
#include "core/data/Fields.h"

#include "core/calc/AnalysisRules.h"
#include "core/calc/Economics.h"
#include "core/calc/Numbers.h"
#include "core/data/ResonanceTables.h"
#include "core/data/TDataModule1.h"
#include "core/project/EconomicsCommands.h"
#include "core/reports/ReportContext.h"
#include "core/reports/ResonanceReport.h"
#include "core/reports/SummaryCalculations.h"
#include "core/reports/VariantWalk.h"
#include "core/reports/word/WordDocument.h"
#include "core/reports/WordApplication.h"
#include "core/reports/WordLayer.h"

#include <cmath>

namespace korvan {

namespace {

const QString Missing = QStringLiteral("—");
constexpr int SummaryPoints = 9;
constexpr int NotePoints = 9;

QString money(const std::optional<double> &x) { return x ? groupedDigits(fixedText(R(*x, 2), 2)) : Missing; }
QString plain(const std::optional<double> &x) { return x ? groupedDigits(numberText(*x)) : Missing; }

QString years(double x)
{
    return russianPlural(x, QStringLiteral("год"), QStringLiteral("года"), QStringLiteral("лет"));
}

// "вариант 2" or "варианты 2, 5".
QString variantsText(const QList<int> &numbers)
{
    QStringList list;
    for (const int n : numbers)
        list << QString::number(n);
    return (numbers.size() == 1 ? QStringLiteral("вариант ") : QStringLiteral("варианты ")) +
           list.join(QStringLiteral(", "));
}

const QString Rule = QStringLiteral("наибольший ЧДД среди вариантов, которые окупаются за срок службы (ЧДД > 0), без "
                                    "риска резонанса на высших гармониках и с суточным cos(fк), удовлетворяющим режиму "
                                    "подбора модулей");
const QString Unchecked = QStringLiteral("Резонанс не проверялся: не заданы данные питания проекта.");

VariantSummary currentSummary(ReportContext &report)
{
    TDataModule1 &d = report.data;
    const TTable &v = *d.tblProj2;
    VariantSummary row;
    row.number = int(v.asFloat(fld::VarNum));
    row.type = v.asString(fld::TipKU);
    row.Qk = v.asOptional(fld::Qk);
    row.price = v.asOptional(fld::Cena);
    row.saving = v.asOptional(fld::DPayWs_g);
    row.payback = v.asOptional(fld::Srok);
    const EconomicFigures f = currentVariantEconomics(d);
    row.NPV = f.NPV;
    row.IRR = f.IRR;
    row.DPP = f.DPP;
    row.resonance = resonance_tables::variantValues(d.store(), v.currentKod()).Resonance;
    StoredCandidate c;
    c.Rejim = v.asString(fld::Rejim);
    c.Cosf_sr = v.asOptional(fld::Cosf_i);
    c.PCosf_min = v.asOptional(fld::Cosf_min);
    c.PCosf_max = v.asOptional(fld::Cosf_max);
    row.meetsDailyCosf = !failsDailyCriteria(c);
    return row;
}

void writeTitleBlock(ReportContext &r)
{
    const TTable &project = *r.data.tblProj0;
    const TTable &variant = *r.data.tblProj2;
    const QString name = r.settings.name.trimmed().isEmpty() ? QStringLiteral("Отчет") : r.settings.name.trimmed();
    WriteWordHeading(r.word, name + QStringLiteral("\r"), 16);
    WriteWordHeading(r.word, project.asString(fld::Name) + QStringLiteral(".\r"), 14);
    if (!r.allVariants)
        WriteWordHeading(r.word, QStringLiteral("Вариант компенсации %1: %2.\r")
                                     .arg(variant.asString(fld::VarNum), variant.asString(fld::TipKU)));
    // A name that ends in an initial keeps its one full stop.
    const auto sentence = [](const QString &text) { return text.endsWith(u'.') ? text : text + u'.'; };
    QString lines = QStringLiteral("\r");
    if (!project.asString(fld::ProjOwner).trimmed().isEmpty())
        lines += QStringLiteral("Заказчик - ") + sentence(project.asString(fld::ProjOwner).trimmed()) + u'\r';
    if (!r.engineer.isEmpty())
        lines += QStringLiteral("Исполнитель - ") + sentence(r.engineer.text()) + u'\r';
    lines += QStringLiteral("Дата отчета - ") + r.word.now().date().toString(QStringLiteral("dd.MM.yyyy")) +
             QStringLiteral(".\r\r");
    WriteWordParagraph(r.word, lines);
}

void writeProjectNote(ReportContext &r)
{
    const QString note = r.data.tblProj0->asString(fld::ProjMemo).trimmed();
    if (!note.isEmpty())
        WriteWordParagraph(r.word, QStringLiteral("Примечание: ") + note + QStringLiteral("\r\r"));
}

// The height a paragraph of that many characters takes at that size across the text width, in
// points: Times New Roman averages under half an em a character, a line 1.15 of its size.
double paragraphHeight(qsizetype characters, double points, double width)
{
    const double perLine = std::max(1.0, std::floor(width / (points * 0.5)));
    return std::max(1.0, std::ceil(double(characters) / perLine)) * points * 1.15;
}

// The height of everything the main text holds so far: what stands on the first page before the
// summary.
double writtenHeight(const WordDocument &document, double width)
{
    const WordStory &story = document.story(wdSeekMainDocument);
    double height = 0;
    for (const WordStory::Paragraph &p : story.paragraphs())
        height += paragraphHeight(p.glyphs.size(), story.format(p.markFormat).halfPoints / 2.0, width);
    return height;
}

double linesHeight(const QStringList &lines, double points, double width)
{
    double height = 0;
    for (const QString &line : lines)
        height += paragraphHeight(line.size(), points, width);
    return height;
}

// Whether the first page holds every row of the summary below what it already holds (the last,
// empty paragraph there is the summary's heading) and the lines that will stand with the table.
// Rows are one line at the summary's size, two with a resonance risk; the header up to three lines.
bool summaryFitsFirstPage(const WordDocument &document, const std::vector<VariantSummary> &rows,
                          const QStringList &above, const QStringList &notes)
{
    const WordPageSetup &page = document.pageSetup();
    const double width = page.textWidth();
    const double line = SummaryPoints * 1.15;
    double height = writtenHeight(document, width) + linesHeight(above, 12, width) + paragraphHeight(0, 6, width) +
                    3 * line + 1 + linesHeight(notes, NotePoints, width);
    for (const VariantSummary &row : rows)
        height += (atResonanceRisk(row) ? 2 : 1) * line + 1;
    return height <= page.textHeight();
}

void writeSummary(ReportContext &r)
{
    const std::vector<VariantSummary> rows = reportedVariantSummaries(r);
    if (rows.empty())
        return;
    WordDocument &document = r.word.activeDocument();
    QStringList above = recommendationLines(rows, r.allVariants);
    const QStringList notes = summaryNotes(rows, currentEconomics(r.data)) << summaryCalculationsNote(r);
    if (!summaryFitsFirstPage(document, rows, above, notes))
        above << QStringLiteral("Сводка по %1 %2 продолжается на следующей странице.")
                     .arg(rows.size())
                     .arg(russianPlural(double(rows.size()), QStringLiteral("варианту"), QStringLiteral("вариантам"),
                                        QStringLiteral("вариантам")));
    WriteWordHeading(r.word,
                     r.allVariants ? QStringLiteral("Сводка по вариантам.\r") : QStringLiteral("Сводка по варианту.\r"),
                     12, 1);
    WriteWordParagraph(r.word, above.join(u'\r') + u'\r');
    WriteWordParagraph(r.word, QStringLiteral("\r"), 6);
    QStringList cells = summaryHeader();
    for (const VariantSummary &row : rows)
        cells << summaryCells(row);
    QString text;
    for (const QString &cell : cells)
        text += cell + u'\t';
    document.selection().insertAfter(text);
    QVector<WdParagraphAlignment> alignment;
    for (const SummaryColumn &column : summaryColumns())
        alignment << (column.number ? wdAlignParagraphRight : wdAlignParagraphLeft);
    FinishCompactTable(r.word, alignment, SummaryPoints);
    WriteWordParagraph(r.word, notes.join(u'\r') + u'\r', NotePoints);
    WriteWordParagraph(r.word, QStringLiteral("\r"));
}

void writeContents(ReportContext &r)
{
    WriteWordHeading(r.word, QStringLiteral("Содержание.\r\r"));
    WordSelection &sel = r.word.activeDocument().selection();
    sel.addField(wdFieldTOC);
    sel.collapse(wdCollapseEnd);
    WriteWordParagraph(r.word, QStringLiteral("\r\r"));
}

QString resonanceCell(const VariantSummary &row)
{
    if (!row.resonance)
        return QStringLiteral("нет\u00A0данных");
    if (row.resonance->empty())
        return QStringLiteral("риска\u00A0нет");
    // The orders on a line of their own keep the column narrow.
    return QStringLiteral("риск\v") + resonance_tables::harmonicsText(*row.resonance).replace(u' ', QChar::Nbsp);
}

} // namespace

const QList<SummaryColumn> &summaryColumns()
{
    static const QList<SummaryColumn> columns = {
        {QStringLiteral("№"), true, [](const VariantSummary &r) { return QString::number(r.number); }},
        // A type name of a usual length stays on one line; a longer one wraps between its words.
        {QStringLiteral("Тип установки"), false,
         [](const VariantSummary &r) {
             return r.type.size() <= 24 ? QString(r.type).replace(u' ', QChar::Nbsp) : r.type;
         }},
        {QStringLiteral("Qку, кВАр"), true, [](const VariantSummary &r) { return plain(r.Qk); }},
        {QStringLiteral("Цена, грн"), true, [](const VariantSummary &r) { return money(r.price); }},
        {QStringLiteral("Экономия в год, грн"), true, [](const VariantSummary &r) { return money(r.saving); }},
        {QStringLiteral("Срок окупаемости по цене, лет"), true,
         [](const VariantSummary &r) { return r.payback ? money(r.payback) : Missing; }},
        {QStringLiteral("ЧДД, грн"), true, [](const VariantSummary &r) { return money(r.NPV); }},
        {QStringLiteral("ВНД, %"), true, [](const VariantSummary &r) { return money(r.IRR); }},
        {QStringLiteral("Дисконтированный срок окупаемости, лет"), true,
         [](const VariantSummary &r) { return money(r.DPP); }},
        {QStringLiteral("Резонанс"), false, resonanceCell},
    };
    return columns;
}

QStringList summaryHeader()
{
    QStringList header;
    for (const SummaryColumn &column : summaryColumns())
        header << column.header;
    return header;
}

QStringList summaryCells(const VariantSummary &row)
{
    QStringList cells;
    for (const SummaryColumn &column : summaryColumns())
        cells << column.cell(row);
    return cells;
}

QStringList summaryNotes(const std::vector<VariantSummary> &rows, const EconomicParams &p)
{
    QStringList notes;
    notes << QStringLiteral("Срок окупаемости по цене = Цена / Экономия в год: без монтажа, обслуживания и "
                            "дисконтирования. ЧДД, ВНД и дисконтированный срок окупаемости учитывают монтаж и наладку "
                            "(%1 % цены), обслуживание (%2 % цены в год), ставку дисконтирования %3 % и срок службы "
                            "%4 %5.")
                 .arg(numberText(p.Mont), numberText(p.Maint), numberText(p.Rate), QString::number(p.Life),
                      years(p.Life));
    bool unchecked = false;
    for (const VariantSummary &row : rows)
        unchecked = unchecked || !row.resonance;
    if (unchecked)
        notes << QStringLiteral("Резонанс «нет данных»: не заданы данные питания проекта, проверка не проводилась.");
    return notes;
}

QStringList recommendationLines(const std::vector<VariantSummary> &rows, bool allVariants)
{
    QStringList lines;
    QList<int> notPaying, failsCosf, atRisk;
    bool unchecked = false;
    for (const VariantSummary &row : rows) {
        if (row.NPV && !paysBack(row))
            notPaying << row.number;
        if (!row.meetsDailyCosf)
            failsCosf << row.number;
        if (atResonanceRisk(row))
            atRisk << row.number;
        unchecked = unchecked || !row.resonance;
    }
    if (!allVariants) {
        const VariantSummary &row = rows.front();
        if (meetsChoiceConditions(row)) {
            lines << QStringLiteral("Вариант удовлетворяет условиям выбора: окупается за срок службы (ЧДД %1 грн), "
                                    "суточный cos(fк) удовлетворяет режиму подбора модулей, %2.")
                         .arg(money(row.NPV), row.resonance ? QStringLiteral("риска резонанса на высших гармониках нет")
                                                            : QStringLiteral("резонанс не проверялся"));
        } else {
            lines << QStringLiteral("Вариант не удовлетворяет условиям выбора.");
            if (!row.NPV)
                lines << QStringLiteral("ЧДД варианта не определен: окупаемость за срок службы не оценена.");
            else if (!paysBack(row))
                lines << QStringLiteral("Вариант не окупается за срок службы: ЧДД %1 грн.").arg(money(row.NPV));
            if (!row.meetsDailyCosf)
                lines << QStringLiteral("Суточный cos(fк) варианта не удовлетворяет режиму подбора модулей.");
        }
        if (atResonanceRisk(row))
            lines << QStringLiteral("Риск резонанса %1: выберите установку с защитными реакторами (с расстройкой).")
                         .arg(harmonicsAtRiskText(*row.resonance));
    } else {
        const Recommendation choice = recommend(rows);
        if (choice.recommended) {
            const VariantSummary &row = rows[size_t(*choice.recommended)];
            lines << QStringLiteral("Рекомендуемый вариант - %1 (%2): ЧДД %3 грн.")
                         .arg(QString::number(row.number), row.type, money(row.NPV));
            lines << QStringLiteral("Правило выбора: %1.").arg(Rule);
        } else if (!choice.bestNpv) {
            lines << QStringLiteral("Рекомендуемого варианта нет: ЧДД не определен ни для одного варианта.");
        } else if (choice.nonePaysBack) {
            const VariantSummary &best = rows[size_t(*choice.bestNpv)];
            lines << QStringLiteral("Ни один вариант не окупается за срок службы: наибольший ЧДД %1 грн (вариант %2, "
                                    "%3). Рекомендуемого варианта нет.")
                         .arg(money(best.NPV), QString::number(best.number), best.type);
        } else {
            lines << QStringLiteral("Рекомендуемого варианта нет: ни один окупающийся вариант не отвечает правилу "
                                    "выбора - %1.")
                         .arg(Rule);
        }
        if (!notPaying.isEmpty() && !choice.nonePaysBack)
            lines << QStringLiteral("Не окупаются за срок службы (ЧДД не больше 0): %1.").arg(variantsText(notPaying));
        if (!failsCosf.isEmpty())
            lines
                << QStringLiteral("Суточный cos(fк) не удовлетворяет режиму подбора: %1.").arg(variantsText(failsCosf));
        if (!atRisk.isEmpty())
            lines << QStringLiteral("Риск резонанса: %1.").arg(variantsText(atRisk));
    }
    if (unchecked)
        lines << Unchecked;
    return lines;
}

std::vector<VariantSummary> reportedVariantSummaries(ReportContext &report)
{
    TDataModule1 &d = report.data;
    TTable &variants = *d.tblProj2;
    std::vector<VariantSummary> rows;
    if (variants.isEmpty())
        return rows;
    if (!report.allVariants) {
        rows.push_back(currentSummary(report));
        return rows;
    }
    const VariantWalk walk(variants);
    for (variants.first(); !variants.eof(); variants.next())
        rows.push_back(currentSummary(report));
    return rows;
}

void WriteFrontPage(ReportContext &report)
{
    if (report.on(ReportFlag::ProjName))
        writeTitleBlock(report);
    if (report.front.summary)
        writeSummary(report);
    if (report.on(ReportFlag::ProjName))
        writeProjectNote(report);
    if (report.front.contents)
        writeContents(report);
}

} // namespace korvan
