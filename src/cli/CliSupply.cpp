// The supply command of the command-line program and the resonance check's JSON.
#include "cli/CliSupply.h"
#include "core/data/Fields.h"

#include "cli/CliCommandList.h"
#include "cli/CliContext.h"
#include "cli/CliSupport.h"
#include "cli/JsonText.h"

#include "core/calc/Numbers.h"
#include "core/compensation/ResonanceCommands.h"
#include "core/data/ResonanceTables.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <iterator>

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

} // namespace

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
    setSupply(data, input);
}

QByteArray supplyJson(Store &store, qint64 projectKod)
{
    const auto s = resonance_tables::supply(store, projectKod);
    if (!s)
        return "null";
    return json::object({{QStringLiteral("Str"), json::value(s->Str)},
                         {QStringLiteral("Uk"), json::value(s->Uk)},
                         {QStringLiteral("Ssc_net"), number(s->Ssc_net)},
                         {QStringLiteral("Harmonics"), orders(s->Harmonics)}});
}

QByteArray variantHarmonicsJson(Store &store, qint64 variantKod)
{
    return valuesJson(resonance_tables::variantValues(store, variantKod));
}

QByteArray candidateHarmonicsJson(Store &store, qint64 rowKod)
{
    return valuesJson(resonance_tables::candidateValues(store, rowKod));
}

// Without options the command shows the supply; with some it changes only those, the others
// staying as the project has them (or empty, for a project without a supply).
QByteArray supplyCommand(Context &context)
{
    const bool clear = context.takeFlag(QStringLiteral("--clear"));
    const QString options[] = {QStringLiteral("--str"), QStringLiteral("--uk"), QStringLiteral("--ssc-net")};
    const QString given[] = {context.takeNumber(options[SupplyInput::Str]),
                             context.takeNumber(options[SupplyInput::Uk]),
                             context.takeNumber(options[SupplyInput::SscNet])};
    const QString harmonics = context.takeOption(QStringLiteral("--harmonics"));
    const qint64 kod = takeProject(context);
    context.requireNoArguments();
    TDataModule1 &data = context.data();
    const bool anyGiven =
        std::any_of(std::begin(given), std::end(given), [](const QString &v) { return !v.isNull(); }) ||
        !harmonics.isNull();
    if (clear) {
        if (anyGiven)
            throw KorvanError(QStringLiteral("Параметр --clear нельзя сочетать с параметрами питания."));
        clearSupply(data);
    } else if (anyGiven) {
        SupplyInput input = currentSupplyInput(data);
        QString *fields[] = {&input.str, &input.uk, &input.sscNet};
        for (int i = 0; i < 3; ++i)
            if (!given[i].isNull())
                *fields[i] = given[i];
        if (!harmonics.isNull())
            input.harmonics = harmonics;
        if (const auto problem = checkSupplyInput(input)) {
            const QString option =
                problem->field == SupplyInput::Harmonics ? QStringLiteral("--harmonics") : options[problem->field];
            const bool stored =
                problem->field == SupplyInput::Harmonics ? harmonics.isNull() : given[problem->field].isNull();
            throw KorvanError(
                stored
                    ? QStringLiteral("%1\nУкажите это значение параметром %2 (в проекте его нет или оно не подходит).")
                          .arg(problem->message, option)
                    : QStringLiteral("Ошибка в «%1»: %2").arg(option, problem->message));
        }
        setSupply(data, input);
    }
    return json::object(
        {{fld::Kod, QByteArray::number(kod)}, {QStringLiteral("supply"), supplyJson(data.store(), kod)}});
}

} // namespace korvan::cli
