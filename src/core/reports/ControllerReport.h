#pragma once

namespace korvan {

struct ReportContext;

// "Работа регулятора" for the current variant when it has controller settings: the settings, the
// steps with their closings a day and a year, the contactors' life, the comparison with the mode
// and the formulas with their numbers. Nothing for a variant without settings, so that its report
// stays as it was.
void WriteControllerSection(ReportContext &report);

} // namespace korvan
