#pragma once

#include <QString>

namespace korvan {

struct ReportContext;
class TTable;

// The load graph of a report by the hour, for a graph of periods shorter than an hour (a meter's
// minutes): its tables and calculations show each hour as the sums of its intervals, times as
// hh:mm, and name the spreadsheet that holds every interval. The day's sums are one line each.

// The table of the hours of the load without compensation, and of the current variant's.
void WriteHourlyLoadTable(ReportContext &report, const QString &title);
void WriteHourlyCompensatedTable(ReportContext &report, const QString &title);
// The calculation lines of each hour, as the period blocks write those of each period.
void WriteHourlyPeriodCalculations(ReportContext &report);
void WriteHourlyCompensatedCalculations(ReportContext &report);

// The right side of a day's sum by the hour: "сумма 1440 интервалов (по часам — в таблице)".
QString hourlyDaySumText(ReportContext &report);

// A time of the day as hh:mm (24:00 at the day's end).
QString clockText(double hours);

} // namespace korvan
