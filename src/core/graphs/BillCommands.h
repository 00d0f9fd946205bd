#pragma once

#include "core/calc/Bills.h"
#include "core/data/BillTables.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace korvan {

class Store;
class TDataModule1;

// The typical graph of an enterprise of an industry in the catalogue, in per cent; nothing when
// the catalogue has no such enterprise.
std::optional<std::vector<LoadPeriod>> catalogueTypicalGraph(Store &store, const QString &industry,
                                                             const QString &enterprise);

// The catalogue's industries, each with its enterprises, in the catalogue's order.
QList<QPair<QString, QStringList>> typicalGraphNames(Store &store);

// What the bills made of the project's graph: the basis bill and its maxima.
struct BillsOutcome {
    Bill basis;
    BillMaxima maxima;
};

// Checks the bills against each other and their typical graph, keeps them with the current
// project and replaces its load graph by the typical graph scaled to the basis bill, rebuilding
// every variant and recalculating the project (its year from the twelve months when the bills
// ask for it). One transaction: a refused or failed command writes nothing.
BillsOutcome applyProjectBills(TDataModule1 &data, const MonthlyBills &bills);

// The scaled maxima of the basis bill, for bills already checked.
BillsOutcome billsOutcome(const MonthlyBills &bills);

} // namespace korvan
