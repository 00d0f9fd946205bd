#pragma once

#include "core/calc/CapacitorRating.h"
#include "core/calc/Transformer.h"

#include <QHash>
#include <QtGlobal>
#include <optional>

namespace korvan {

class Store;

// The tables of what a bank really delivers and what it saves upstream, beside the program's own:
// the capacitors' rating of a catalogue type (sKU1_rating.db) and the transformer's losses in a
// project's supply (supply_transformer.db) and the transformer's figures of an analysis row
// (sel_ku_transformer.db). One row for a row of its owner, deleted with it.
namespace rating_tables {

// The format version that created the tables: a migration step before it finds none.
inline constexpr int Version = 9;

void create(Store &store);

// The rating of a catalogue type: Ucn none and the delivered basis when nothing is stored.
CapacitorRating rating(Store &store, qint64 typeKod);
// Those of every type with a stored rating, by the type's key, read at once.
QHash<qint64, CapacitorRating> ratings(Store &store);
// A rating without Ucn and with the delivered basis deletes the row.
void setRating(Store &store, qint64 typeKod, const CapacitorRating &rating);

// A type's Unom, detuning and rating, as the conversion of its module powers reads them.
TypeRating typeRating(Store &store, qint64 typeKod);

// The transformer's losses in a project's supply; none when not given.
std::optional<TransformerData> transformer(Store &store, qint64 projectKod);
void setTransformer(Store &store, qint64 projectKod, const std::optional<TransformerData> &data);
// The transformer's figures of an analysis row (its day's totals), as its evaluation left them.
std::optional<TransformerValues> candidateTransformer(Store &store, qint64 rowKod);
void setCandidateTransformer(Store &store, qint64 rowKod, const TransformerValues &values);

// The meter of a project whose supply puts it on the transformer's high-voltage side; none otherwise.
std::optional<HighVoltageMeter> highVoltageMeter(Store &store, qint64 projectKod);

} // namespace rating_tables
} // namespace korvan
