#include "core/calc/CapacitorRating.h"

#include "core/calc/Numbers.h"

#include <cmath>

namespace korvan {

QString powerBasisWord(PowerBasis basis)
{
    return basis == PowerBasis::Rated ? QStringLiteral("rated") : QStringLiteral("delivered");
}

std::optional<PowerBasis> powerBasisOfWord(const QString &word)
{
    if (word == QLatin1String("delivered"))
        return PowerBasis::Delivered;
    if (word == QLatin1String("rated"))
        return PowerBasis::Rated;
    return std::nullopt;
}

bool TypeRating::converts() const
{
    return rating.basis == PowerBasis::Rated && Unom && *Unom > 0 && rating.Ucn && *rating.Ucn > 0;
}

double capacitorVoltage(double Unom, std::optional<double> detuning)
{
    return Unom / (1.0 - detuning.value_or(0.0) / 100.0);
}

double deliveredPower(double Q, const TypeRating &type)
{
    if (!type.converts())
        return Q;
    const double ratio = *type.Unom / *type.rating.Ucn;
    return Q * ratio * ratio / (1.0 - type.detuning.value_or(0.0) / 100.0);
}

std::vector<ModuleGroup> deliveredGroups(const std::vector<ModuleGroup> &groups, const TypeRating &type)
{
    std::vector<ModuleGroup> out = groups;
    for (ModuleGroup &g : out)
        g.power = deliveredPower(g.power, type);
    return out;
}

std::optional<CapacitorVoltage> checkCapacitorVoltage(const TypeRating &type, bool harmonics)
{
    if (!type.Unom || *type.Unom <= 0 || !type.rating.Ucn || *type.rating.Ucn <= 0)
        return std::nullopt;
    CapacitorVoltage c;
    c.Uc = capacitorVoltage(*type.Unom, type.detuning);
    c.Ucn = *type.rating.Ucn;
    c.margin = (c.Ucn - c.Uc) / c.Ucn * 100.0;
    c.marked = c.Uc > c.Ucn || (harmonics && c.margin < HarmonicsVoltageMargin);
    return c;
}

QString capacitorVoltageText(const CapacitorVoltage &c)
{
    const QString head = QStringLiteral("Напряжение на конденсаторах %1 В при номинальном %2 В")
                             .arg(numberText(R(c.Uc, 0)), numberText(R(c.Ucn, 0)));
    if (c.Uc > c.Ucn)
        return head + QStringLiteral(": превышение %1 %").arg(numberText(R(-c.margin, 0)));
    return head + QStringLiteral(": запас %1 %").arg(numberText(R(c.margin, 0)));
}

} // namespace korvan
