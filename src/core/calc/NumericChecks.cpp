#include "core/calc/NumericChecks.h"

#include "core/calc/Limits.h"
#include "core/calc/Numbers.h"

#include <cmath>

namespace korvan {

std::optional<QString> numberProblem(const QString &text, const QString &description)
{
    if (text.isEmpty())
        return QStringLiteral("Введите значение %1.").arg(description);
    if (!parseNumber(text))
        return QStringLiteral("\"%1\" - некорректное значение для %2.").arg(text, description);
    return std::nullopt;
}

std::optional<QString> positiveNumberProblem(const QString &text, const QString &description)
{
    if (auto problem = numberProblem(text, description))
        return problem;
    if (!(*parseNumber(text) > 0))
        return QStringLiteral("Значение %1 должно быть больше 0.").arg(description);
    return std::nullopt;
}

std::optional<QString> tinyNumberProblem(double value, const QString &description)
{
    if (value == 0 || !(std::fabs(value) < SmallestMeaningful))
        return std::nullopt;
    // Six digits with an exponent: the program's plain form would show such a value as 0.
    return QStringLiteral("Значение %1 слишком мало: %2 (наименьшее значение, кроме нуля, %3).")
        .arg(description, QString::number(value, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(',')),
             numberText(SmallestMeaningful));
}

std::optional<QString> meaningfulNumberProblem(const QString &text, const QString &description)
{
    if (auto problem = numberProblem(text, description))
        return problem;
    return tinyNumberProblem(numberValue(text), description);
}

std::optional<QString> meaningfulPositiveProblem(const QString &text, const QString &description)
{
    if (auto problem = positiveNumberProblem(text, description))
        return problem;
    return tinyNumberProblem(numberValue(text), description);
}

double numberValue(const QString &text) { return parseNumber(text).value_or(0.0); }

} // namespace korvan
