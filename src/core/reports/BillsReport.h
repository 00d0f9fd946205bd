#pragma once

#include <QString>

namespace korvan {

struct BillMonthTable;
struct ReportContext;

// The twelve months' values of a yearly field ("Wa_g" of the project, "Wp_g" of a variant), as
// the sum a year of bills is: "a + b + ... + l". variant: the index in the table, -1 for the
// project.
QString monthsSumText(const BillMonthTable &months, int variant, const QString &yearField);

// "По месяцам": for a project with bills, a table of the months with the bill's energies and the
// saving on the payment of each variant in that month (each month over its own graph), and a line
// saying whether the yearly values are the months' sums. Nothing for a project without bills.
void WriteBillMonths(ReportContext &report);

} // namespace korvan
