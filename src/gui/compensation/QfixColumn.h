#pragma once

#include "gui/widgets/CursorModel.h"

namespace korvan {

class TDataModule1;

// "Qfix, кВАр" of the variant grid: the part of the variant's installation kept on at every hour
// (empty where there is none), beside the selection mode it goes with.
CursorModel::Column variantQfixColumn(TDataModule1 &data);

} // namespace korvan
