#pragma once

#include <QString>
#include <optional>

namespace korvan {

// The messages of the number checks of every dialog, built from the field's description in the
// genitive ("поля \"Начало замеров, ч\"", "коэффициента мощности"). Nothing when the text passes.
std::optional<QString> numberProblem(const QString &text, const QString &description);
std::optional<QString> positiveNumberProblem(const QString &text, const QString &description);

// A value neither zero nor at least SmallestMeaningful (core/calc/Limits.h) in size, refused with the field named.
std::optional<QString> tinyNumberProblem(double value, const QString &description);
// The checks above, with the tiny values refused as well.
std::optional<QString> meaningfulNumberProblem(const QString &text, const QString &description);
std::optional<QString> meaningfulPositiveProblem(const QString &text, const QString &description);

// The text as a number, for texts that passed the checks above.
double numberValue(const QString &text);

} // namespace korvan
