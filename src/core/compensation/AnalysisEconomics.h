#pragma once

#include "core/calc/Economics.h"
#include "core/data/TTable.h"

#include <QString>
#include <optional>

namespace korvan {

class Store;
class TDataModule1;

// The lifecycle economics of the analysis rows: their figures, the order by NPV and its optimum,
// worked out with their project's parameters (core/project/EconomicsCommands.h).

// The figures of an analysis row (a sel_ku.DB row: the price of its catalogue type, its DSWskg).
// A type no longer in the catalogue has no price.
EconomicFigures candidateEconomics(Store &store, const TTable &table, const TTable::Row &row,
                                   const EconomicParams &params);

// The analysis table's sort by the net present value, largest first.
inline constexpr const char *NpvSortIndex = "siNPV";
// Makes the analysis cursor know that order (it reads the parameters of the row's own project).
void installNpvOrder(TDataModule1 &data);

// The message of "Оптимум по ЧДД" when no row qualifies.
QString noNpvOptimumMessage();
// Goes to the row with the largest NPV among the current project's rows that the filter on the
// daily cos(f) criteria would keep, the first in the current order on a tie, and returns its Kod;
// nothing when no row qualifies (rows without an NPV never do).
std::optional<qint64> gotoNpvOptimum(TDataModule1 &data);

} // namespace korvan
