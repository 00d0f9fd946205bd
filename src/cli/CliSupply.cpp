// The supply command of the command-line program and the resonance check's JSON.
#include "cli/CliSupply.h"
#include "core/data/Fields.h"

#include "cli/CliCommandList.h"
#include "cli/CliContext.h"
#include "cli/CliSupport.h"
#include "cli/JsonText.h"

#include "core/calc/Numbers.h"
#include "core/compensation/ResonanceCommands.h"
#include "core/data/RatingTables.h"
#include "core/data/ResonanceTables.h"
#include "core/data/TransformerResults.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korvan::cli {

namespace {

QByteArray number(const std::optional<double> &v) { return v ? json::value(*v) : QByteArray("null"); }

QByteArray orders(const std::vector<int> &list)
{
    QList<QByteArray> items;
    for (int n : list)
        items << QByteArray::number(n);
    return json::array(items);
}

QByteArray valuesJson(const ResonanceValues &v)
{
    return json::object({{QStringLiteral("Hr_min"), number(v.Hr_min)},
                         {QStringLiteral("Hr_max"), number(v.Hr_max)},
                         {QStringLiteral("Resonance"), v.Resonance ? orders(*v.Resonance) : QByteArray("null")},
                         {QStringLiteral("dU_max"), number(v.dU_max)},
                         {QStringLiteral("Hours_lead"), json::value(v.Hours_lead)}});
}

// Harmonic orders, an array of whole numbers (as numbers or texts) that the shape check passed.
QString harmonicsText(const QJsonObject &in)
{
    const QString key = QStringLiteral("Harmonics");
    if (!in.contains(key))
        return SupplyInput().harmonics;
    QStringList parts;
    for (const QJsonValue &n : in.value(key).toArray())
        parts << QString::number(n.isString() ? parseNumber(decimalComma(n.toString())).value_or(0) : n.toDouble(), 'g',
                                 17);
    return parts.join(QStringLiteral(", "));
}

QByteArray rounded(double x) { return json::value(R(x, 2)); }

QByteArray voltageJson(const std::optional<CapacitorVoltage> &c)
{
    if (!c)
        return {};
    return json::object({{QStringLiteral("Uc"), rounded(c->Uc)},
                         {QStringLiteral("Ucn"), json::value(c->Ucn)},
                         {QStringLiteral("Margin"), rounded(c->margin)},
                         {QStringLiteral("Marked"), c->marked ? QByteArray("true") : QByteArray("false")},
                         {QStringLiteral("Text"), json::string(capacitorVoltageText(*c))}});
}

QByteArray transformerJson(const std::optional<TransformerValues> &t)
{
    if (!t)
        return {};
    return json::object({{QStringLiteral("dW_day"), rounded(t->dW_day)},
                         {QStringLiteral("dW_year"), rounded(t->dW_year)},
                         {QStringLiteral("Money_year"), rounded(t->Money_year)},
                         {QStringLiteral("S_max_before"), rounded(t->S_max_before)},
                         {QStringLiteral("S_max_after"), rounded(t->S_max_after)},
                         {QStringLiteral("Released_kVA"), rounded(t->Released_kVA)},
                         {QStringLiteral("Released_share"), rounded(t->Released_share)},
                         {QStringLiteral("Load_before"), json::value(R(t->Load_before, 3))},
                         {QStringLiteral("Load_after"), json::value(R(t->Load_after, 3))},
                         {QStringLiteral("Q0"), rounded(t->Q0)}});
}

} // namespace

QByteArray variantTransformerJson(Store &store, qint64 variantKod)
{
    return transformerJson(variantTransformer(store, variantKod));
}

QByteArray candidateTransformerJson(Store &store, qint64 rowKod)
{
    return transformerJson(rating_tables::candidateTransformer(store, rowKod));
}

bool projectHasTransformer(Store &store, qint64 projectKod)
{
    return rating_tables::transformer(store, projectKod) && resonance_tables::supply(store, projectKod);
}

QByteArray variantCapacitorVoltageJson(Store &store, qint64 variantKod)
{
    return voltageJson(variantCapacitorVoltage(store, variantKod));
}

QByteArray typeCapacitorVoltageJson(Store &store, qint64 projectKod, qint64 typeKod)
{
    return voltageJson(typeCapacitorVoltage(store, projectKod, typeKod));
}

void importSupply(TDataModule1 &data, const QJsonValue &supply)
{
    if (supply.isUndefined()) // the shape check refused anything but an object
        return;
    const QJsonObject in = supply.toObject();
    SupplyInput input;
    input.str = numberText(in, QStringLiteral("Str"));
    input.uk = numberText(in, QStringLiteral("Uk"));
    input.sscNet = numberText(in, QStringLiteral("Ssc_net"));
    input.harmonics = harmonicsText(in);
    input.p0 = numberText(in, QStringLiteral("P0"));
    input.pk = numberText(in, QStringLiteral("Pk"));
    input.i0 = numberText(in, QStringLiteral("I0"));
    input.metering = textOf(in, QStringLiteral("Metering"));
    setSupply(data, input);
}

QByteArray supplyJson(Store &store, qint64 projectKod)
{
    const auto s = resonance_tables::supply(store, projectKod);
    if (!s)
        return "null";
    QList<QPair<QString, QByteArray>> members{{QStringLiteral("Str"), json::value(s->Str)},
                                              {QStringLiteral("Uk"), json::value(s->Uk)},
                                              {QStringLiteral("Ssc_net"), number(s->Ssc_net)},
                                              {QStringLiteral("Harmonics"), orders(s->Harmonics)}};
    // Only a supply with the transformer's losses shows them: others export as they always did.
    if (const auto t = rating_tables::transformer(store, projectKod)) {
        members.append({QStringLiteral("P0"), json::value(t->P0)});
        members.append({QStringLiteral("Pk"), json::value(t->Pk)});
        members.append({QStringLiteral("I0"), json::value(t->I0)});
        members.append({QStringLiteral("Metering"), json::string(meteringWord(t->metering))});
    }
    return json::object(members);
}

QByteArray variantHarmonicsJson(Store &store, qint64 variantKod)
{
    return valuesJson(resonance_tables::variantValues(store, variantKod));
}

QByteArray candidateHarmonicsJson(Store &store, qint64 rowKod)
{
    return valuesJson(resonance_tables::candidateValues(store, rowKod));
}

QByteArray supplyCommand(Context &context)
{
    const bool clear = context.takeFlag(QStringLiteral("--clear"));
    SupplyInput input;
    input.str = context.takeNumber(QStringLiteral("--str"));
    input.uk = context.takeNumber(QStringLiteral("--uk"));
    input.sscNet = context.takeNumber(QStringLiteral("--ssc-net"));
    const QString harmonics = context.takeOption(QStringLiteral("--harmonics"));
    if (!harmonics.isNull())
        input.harmonics = harmonics;
    input.p0 = context.takeNumber(QStringLiteral("--p0"));
    input.pk = context.takeNumber(QStringLiteral("--pk"));
    input.i0 = context.takeNumber(QStringLiteral("--i0"));
    input.metering = context.takeOption(QStringLiteral("--metering"));
    const qint64 kod = takeProject(context);
    context.requireNoArguments();
    TDataModule1 &data = context.data();
    if (clear) {
        if (!input.str.isNull() || !input.uk.isNull() || !input.sscNet.isNull() || !harmonics.isNull() ||
            input.hasTransformer())
            throw KorvanError(QStringLiteral("Параметр --clear нельзя сочетать с параметрами питания."));
        clearSupply(data);
    } else {
        setSupply(data, input);
    }
    return json::object(
        {{fld::Kod, QByteArray::number(kod)}, {QStringLiteral("supply"), supplyJson(data.store(), kod)}});
}

} // namespace korvan::cli
