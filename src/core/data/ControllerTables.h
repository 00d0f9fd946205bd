#pragma once

#include "core/calc/Controller.h"

#include <QtGlobal>

namespace korvan {

class Store;

// "controller.db": a variant's power-factor controller settings, one row per variant Kod (Kod0),
// beside the program's own tables; a null field is the default, a variant without a row has all
// the defaults. The row goes when its variant goes (a trigger, so that every way of deleting it is
// covered).
inline constexpr const char *ControllerTable = "controller.db";

// Creates the table and its trigger. Runs inside the caller's transaction.
void createControllerTable(Store &store);
// The format version that has it: a migration's step before that reads none.
inline constexpr int ControllerTableVersion = 8;

ControllerSettings variantController(Store &store, qint64 variantKod);
// Replaces the variant's settings; settings with nothing set remove the row. They must have
// passed their checks.
void storeVariantController(Store &store, qint64 variantKod, const ControllerSettings &settings);

} // namespace korvan
