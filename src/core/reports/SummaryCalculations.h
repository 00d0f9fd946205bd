#pragma once

#include <QString>

namespace korvan {

struct ReportContext;

// The figures of the first page's summary must each have their calculation in the same document.
// The yearly characteristics with compensation, the economics block and the resonance check
// hold them in a full report; a setting without some of them gets the block «Расчет показателей
// сводки» at the end of the report with what is missing: the yearly saving and the simple payback,
// the economic figures, the resonance check, for each reported variant.
bool needsSummaryCalculations(ReportContext &report);
// The note under the summary that says where its figures are calculated.
QString summaryCalculationsNote(ReportContext &report);
void WriteSummaryCalculations(ReportContext &report);

} // namespace korvan
