#pragma once

#include "core/calc/CapacitorRating.h"
#include "core/calc/Transformer.h"

#include <QtGlobal>
#include <optional>

namespace korvan {

class Store;

// What a variant's bank does upstream and to its own capacitors, worked out from what the store
// holds: nothing is stored, so they always follow the variant's periods, its type and its supply.

// The transformer's figures of a variant over its compensated periods; none when the project's
// supply has no transformer losses, or the variant has no periods.
std::optional<TransformerValues> variantTransformer(Store &store, qint64 variantKod);

// The capacitor voltage check of a variant's type; none where the type's Ucn is not known.
std::optional<CapacitorVoltage> variantCapacitorVoltage(Store &store, qint64 variantKod);
// The same for a catalogue type in a project (an analysis row).
std::optional<CapacitorVoltage> typeCapacitorVoltage(Store &store, qint64 projectKod, qint64 typeKod);

} // namespace korvan
