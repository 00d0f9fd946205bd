#pragma once

#include "gui/widgets/CursorModel.h"

namespace korvan {

class TDataModule1;

// The capacitors' rating in the catalogue windows: the types' "Ucn, В" and "Q_basis" typed in
// place, and beside each module group the power it delivers.
CursorModel::Column ucnColumn(TDataModule1 &data);
CursorModel::Column powerBasisColumn(TDataModule1 &data);
CursorModel::Column deliveredPowerColumn(TDataModule1 &data);

// The capacitor voltage check of the variant grid and of the analysis grid: "Uc / Ucn, В", red
// where the capacitors run above their rating or, with harmonics, within 10 % of it; its tooltip
// the check's text.
enum class VoltageRows { Variants, Candidates };
CursorModel::Column capacitorVoltageColumn(TDataModule1 &data, VoltageRows rows);

} // namespace korvan
