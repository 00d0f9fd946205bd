#include "core/compensation/RatingCommands.h"

#include "core/calc/Numbers.h"
#include "core/data/CatalogueVariants.h"
#include "core/compensation/VariantCommands.h"
#include "core/data/RatingTables.h"
#include "core/data/ResonanceTables.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/calc/NumericChecks.h"

namespace korvan {

namespace {

const QString UcnDesc = QStringLiteral("поля \"Ucn, В\" (номинальное напряжение конденсаторов)");

} // namespace

std::optional<InputProblem> checkRatingInput(const RatingInput &in, std::optional<double> Unom)
{
    const QString ucn = in.ucn.trimmed();
    if (!ucn.isEmpty()) {
        if (auto p = numberProblem(ucn, UcnDesc))
            return InputProblem{RatingInput::Ucn, *p};
        const double u = numberValue(ucn);
        const double low = Unom.value_or(0);
        if (u < low || u <= 0 || u > MaxCapacitorVoltage)
            return InputProblem{RatingInput::Ucn,
                                QStringLiteral("Значение %1 должно быть не меньше Uном установки (%2 В) и не больше "
                                               "%3 В, а не \"%4\".")
                                    .arg(UcnDesc, numberText(low), numberText(MaxCapacitorVoltage), ucn)};
    }
    const auto basis = powerBasisOfWord(in.basis.trimmed());
    if (!basis)
        return InputProblem{RatingInput::Basis,
                            QStringLiteral("Значение поля \"Q_basis\" должно быть \"delivered\" (мощности модулей - "
                                           "отдаваемые при Uном) или \"rated\" (номинальные мощности конденсаторов "
                                           "при Ucn), а не \"%1\".")
                                .arg(in.basis)};
    if (*basis == PowerBasis::Rated && ucn.isEmpty())
        return InputProblem{RatingInput::Ucn,
                            QStringLiteral("Для номинальных мощностей конденсаторов (Q_basis \"rated\") заполнение "
                                           "%1 обязательно.")
                                .arg(UcnDesc)};
    if (*basis == PowerBasis::Rated && !Unom)
        return InputProblem{RatingInput::Basis,
                            QStringLiteral("Для номинальных мощностей конденсаторов (Q_basis \"rated\") у установки "
                                           "должно быть задано Uном.")};
    return std::nullopt;
}

CapacitorRating ratingOf(const RatingInput &in)
{
    CapacitorRating r;
    if (!in.ucn.trimmed().isEmpty())
        r.Ucn = numberValue(in.ucn.trimmed());
    r.basis = powerBasisOfWord(in.basis.trimmed()).value_or(PowerBasis::Delivered);
    return r;
}

RatingInput ratingInput(const CapacitorRating &r)
{
    RatingInput in;
    in.ucn = r.Ucn ? numberText(*r.Ucn) : QString();
    in.basis = powerBasisWord(r.basis);
    return in;
}

void setTypeRating(TDataModule1 &data, qint64 typeKod, const RatingInput &input)
{
    Store &store = data.store();
    throwIf(checkRatingInput(input, rating_tables::typeRating(store, typeKod).Unom));
    const CapacitorRating rating = ratingOf(input);
    if (rating == rating_tables::rating(store, typeKod))
        return;
    Store::Transaction tx(store);
    rating_tables::setRating(store, typeKod, rating);
    followCatalogueType(store, typeKod);
    tx.commit();
}

std::optional<double> noLoadQfix(TDataModule1 &data)
{
    if (data.tblProj0->isEmpty() || data.tblsKU1->isEmpty())
        return std::nullopt;
    Store &store = data.store();
    const qint64 project = data.tblProj0->currentKod();
    const auto supply = resonance_tables::supply(store, project);
    const auto transformer = rating_tables::transformer(store, project);
    if (!supply || !transformer)
        return std::nullopt;
    return suggestedFixedPart(catalogueModuleList(data), *supply, *transformer);
}

} // namespace korvan
