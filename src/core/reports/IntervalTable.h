#pragma once

#include <QString>

namespace korvan {

class TDataModule1;

// The full table of a graph's periods beside a report that shows them by the hour: a spreadsheet
// («Приложение: таблица интервалов») with a sheet for the load without compensation and one for
// each variant reported, the column headers of the grids, numbers as numbers and the times as
// hours and minutes.

// Whether the current project's report shows its graph by the hour (a period shorter than an
// hour), so that its intervals go to the spreadsheet.
bool reportsGraphByTheHour(TDataModule1 &data);

// The spreadsheet's usual place: the report's file with the extension .xlsx.
QString intervalTablePathFor(const QString &reportPath);

// Writes the current project's intervals (every variant, or the current one) to the file: through
// a temporary file renamed over it once complete, refused like every output file when it is not
// the user's to write. Failures raise a KorvanError that names the file.
void WriteIntervalTable(TDataModule1 &data, bool allVariants, const QString &path);

} // namespace korvan
