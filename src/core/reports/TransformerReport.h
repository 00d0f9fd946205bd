#pragma once

#include <QString>

namespace korvan {

struct ReportContext;

// «Трансформатор» for the current variant: the supply transformer's data and the side its meter is
// on, the formulas of its load losses and reactive power, the calculation lines of each period
// (up to a day of hourly periods), the energy and money saved, the capacity released at the peak
// and the no-load reactive power a fixed part covers. Written when the project's supply has the
// transformer's losses; nothing otherwise.
void WriteTransformerCheck(ReportContext &report);

// The capacitor voltage line of the current variant ("Напряжение на конденсаторах 430 В при
// номинальном 440 В: запас 2 %", with a warning where the check marks it); empty where the
// variant's type has no Ucn.
QString capacitorVoltageLine(ReportContext &report);

} // namespace korvan
