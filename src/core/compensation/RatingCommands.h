#pragma once

#include "core/calc/CapacitorRating.h"
#include "core/InputProblem.h"

#include <QString>
#include <optional>

namespace korvan {

class TDataModule1;

// The capacitors' rating of a catalogue type as typed: Ucn, V (empty: not known) and the meaning
// of the module powers, "delivered" or "rated".
struct RatingInput {
    enum Field { Ucn, Basis };
    QString ucn;
    QString basis = QStringLiteral("delivered");
};

// The highest rated voltage a low-voltage capacitor has, V.
inline constexpr double MaxCapacitorVoltage = 1500;

// Ucn between the type's Unom and 1 500 V; the basis one of the two words; rated powers need Ucn
// and Unom. The message names the field and the value.
std::optional<InputProblem> checkRatingInput(const RatingInput &input, std::optional<double> Unom);
// The checked input as values.
CapacitorRating ratingOf(const RatingInput &input);
RatingInput ratingInput(const CapacitorRating &rating);

// Sets a catalogue type's rating; its variants take the powers its modules now deliver, and its
// projects are recalculated. One transaction; nothing written when the input is refused.
void setTypeRating(TDataModule1 &data, qint64 typeKod, const RatingInput &input);

// The fixed part the supply transformer asks for, I0 % · Sт / 100, as whole smallest modules of the
// catalogue's current type; none when the current project's supply has no transformer data.
std::optional<double> noLoadQfix(TDataModule1 &data);

} // namespace korvan
