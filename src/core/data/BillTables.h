#pragma once

#include "core/calc/Bills.h"
#include "core/calc/ProjectCalculation.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace korvan {

class Store;

// The tables of a project's monthly bills, beside the program's own so that those keep their
// fields:
//  "bills.db"     one row per bill: the project (Kod0), Month, Wp, Wq, Days;
//  "billset.db"   one row per project with bills: the typical graph's industry and enterprise
//                 (Otrasl, Name), the basis ("average", "max" or the month) and Yearly (0 or 1);
//  "billgraph.db" the typical graph the bills were scaled with, in per cent, one row per period
//                 in order (N): the project keeps it as it was chosen, whatever the catalogue
//                 becomes later.
// A project's rows go with the project (triggers, so that every way of deleting it is covered).
void createBillTables(Store &store);
// The format version that has them.
inline constexpr int BillTablesVersion = 7;

// What a project holds of its bills.
struct MonthlyBills {
    BillsInput bills;
    QString industry, enterprise;
    std::vector<LoadPeriod> typical;
};

// The project's bills; nothing when it has none.
std::optional<MonthlyBills> projectMonthlyBills(Store &store, qint64 projectKod);
// Replaces the project's bills by these (already checked), inside the caller's transaction.
void storeProjectBills(Store &store, qint64 projectKod, const MonthlyBills &bills);
// The project's year is no longer the bills' twelve months (its graph is not theirs any more): the
// bills stay, their yearly option goes off.
void endProjectBillYear(Store &store, qint64 projectKod);

// The twelve-month year of the project when its bills ask for it: twelve bills, the option on
// and a typical graph.
std::optional<BillYear> billYearOf(const MonthlyBills &bills);
std::optional<BillYear> projectBillYear(Store &store, qint64 projectKod);

} // namespace korvan
