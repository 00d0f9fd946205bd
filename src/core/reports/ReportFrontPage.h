#pragma once

#include "core/calc/Recommendation.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace korvan {

struct EconomicParams;
struct ReportContext;

// One column of «Сводка по вариантам»: its header, whether it holds numbers (right-aligned) and its
// cell. The summary's columns are defined here and nowhere else.
struct SummaryColumn {
    QString header;
    bool number = false;
    std::function<QString(const VariantSummary &)> cell;
};
const QList<SummaryColumn> &summaryColumns();

// The cells of the summary: the header row, then one row per variant. Numbers have their digits in
// groups and the decimals of the report's body; the resonance is «нет данных» when it was not
// checked, «риска нет», or «риск» with the harmonic orders on a second line.
QStringList summaryHeader();
QStringList summaryCells(const VariantSummary &row);

// The text under the summary's heading: which variant is recommended and by which rule (see
// recommend), or that none pays back within its service life and the best NPV, then which variants
// the rule leaves out and why. A variant report (one row) says whether its variant meets the
// conditions, naming no other variant.
QStringList recommendationLines(const std::vector<VariantSummary> &rows, bool allVariants);

// What the summary's columns include, in the words of the notes under it.
QStringList summaryNotes(const std::vector<VariantSummary> &rows, const EconomicParams &params);

// The rows of the reported variants: every variant of the current project, or the current one.
std::vector<VariantSummary> reportedVariantSummaries(ReportContext &report);

// The first page: the title block (the report's name, the project, the customer, the engineer,
// the date; in a variant report the variant's number and installation), then, as the settings
// ask, the recommendation with the summary, the project's note and a contents list. The summary
// is a compact portrait table that the first page holds for up to 20 variants; a longer one goes on
// over the next page, which the first page says.
void WriteFrontPage(ReportContext &report);

} // namespace korvan
