// The billing command of the command-line program and the rules' JSON.
#include "cli/CliBilling.h"
#include "core/data/Fields.h"

#include "cli/CliCommandList.h"
#include "cli/CliContext.h"
#include "cli/CliSupport.h"
#include "cli/JsonText.h"

#include "core/calc/Numbers.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "core/project/BillingCommands.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korvan::cli {

namespace {

// A number of the JSON, given as a number or as text; the shape check has refused anything else.
double jsonNumber(const QJsonValue &v)
{
    return v.isString() ? parseNumber(decimalComma(v.toString())).value_or(0.0) : v.toDouble();
}

std::optional<double> optionalNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return jsonNumber(v);
}

// An option's number: absent leaves the rule as it is, an empty value removes it.
std::optional<std::optional<double>> optionNumber(Context &context, const char *option)
{
    const QString text = context.takeNumber(QLatin1String(option));
    if (text.isNull())
        return std::nullopt;
    if (text.trimmed().isEmpty())
        return std::optional<double>();
    const auto x = parseNumber(text);
    if (!x)
        throw KorvanError(
            QStringLiteral("Значение параметра %1 должно быть числом, а не «%2».").arg(QLatin1String(option), text));
    return std::optional<double>(*x);
}

} // namespace

QByteArray billingJson(const BillingRules &rules)
{
    if (!rules.isSet())
        return "null";
    QList<QPair<QString, QByteArray>> members;
    if (!rules.zones.empty()) {
        QList<QByteArray> zones;
        for (const BillingZone &z : rules.zones) {
            QList<QPair<QString, QByteArray>> zone{
                {fld::T1, json::value(z.T1)}, {fld::T2, json::value(z.T2)}, {fld::Tarif_a, json::value(z.Tarif_a)}};
            if (z.Tarif_q)
                zone.append({fld::Tarif_q, json::value(*z.Tarif_q)});
            zones << json::object(zone);
        }
        members.append({QStringLiteral("zones"), json::array(zones)});
    }
    if (rules.Tg_limit)
        members.append({QStringLiteral("Tg_limit"), json::value(*rules.Tg_limit)});
    if (rules.Tg_hours)
        members.append({QStringLiteral("Tg_hours"),
                        json::array({json::value(rules.Tg_hours->T1), json::value(rules.Tg_hours->T2)})});
    if (rules.Tarif_q_lead)
        members.append({QStringLiteral("Tarif_q_lead"), json::value(*rules.Tarif_q_lead)});
    return json::object(members);
}

void importBilling(Store &store, qint64 projectKod, const QJsonValue &billing)
{
    if (!billing.isObject()) // absent or null: no rules
        return;
    const QJsonObject in = billing.toObject();
    BillingRules rules;
    for (const QJsonValue &z : in.value(QStringLiteral("zones")).toArray()) {
        const QJsonObject zone = z.toObject();
        rules.zones.push_back({jsonNumber(zone.value(fld::T1)), jsonNumber(zone.value(fld::T2)),
                               jsonNumber(zone.value(fld::Tarif_a)), optionalNumber(zone, fld::Tarif_q)});
    }
    rules.Tg_limit = optionalNumber(in, QStringLiteral("Tg_limit"));
    const QJsonArray hours = in.value(QStringLiteral("Tg_hours")).toArray();
    if (!hours.isEmpty()) {
        if (hours.size() != 2)
            throw KorvanError(QStringLiteral("Ошибка в «billing.Tg_hours»: нужно два числа, начало и окончание "
                                             "часов, а не %1.")
                                  .arg(hours.size()));
        rules.Tg_hours = HourRange{jsonNumber(hours[0]), jsonNumber(hours[1])};
    }
    rules.Tarif_q_lead = optionalNumber(in, QStringLiteral("Tarif_q_lead"));
    setBillingRules(store, projectKod, rules);
}

QByteArray billingCommand(Context &context)
{
    const bool clear = context.takeFlag(QStringLiteral("--clear"));
    const QString zones = context.takeOption(QStringLiteral("--zones"));
    const QString hours = context.takeOption(QStringLiteral("--tg-hours"));
    const auto tgLimit = optionNumber(context, "--tg-limit");
    const auto lead = optionNumber(context, "--tarif-q-lead");
    const qint64 kod = takeProject(context);
    context.requireNoArguments();
    Store &store = context.store();
    BillingRules rules = clear ? BillingRules{} : billingRules(store, kod);
    if (!zones.isNull()) {
        if (zones.trimmed().isEmpty()) {
            rules.zones.clear();
        } else {
            const ZonesParse parsed = parseZonesText(zones);
            if (!parsed.error.isEmpty())
                throw KorvanError(QStringLiteral("Параметр --zones: %1").arg(parsed.error));
            rules.zones = parsed.zones;
        }
    }
    if (!hours.isNull()) {
        if (hours.trimmed().isEmpty()) {
            rules.Tg_hours.reset();
        } else {
            rules.Tg_hours = parseHourRange(hours);
            if (!rules.Tg_hours)
                throw KorvanError(QStringLiteral("Значение параметра --tg-hours должно быть записано как "
                                                 "\"начало-окончание\", например \"7-23\", а не «%1».")
                                      .arg(hours));
        }
    }
    if (tgLimit)
        rules.Tg_limit = *tgLimit;
    if (lead)
        rules.Tarif_q_lead = *lead;
    setBillingRules(store, kod, rules);
    return json::object(
        {{fld::Kod, QByteArray::number(kod)}, {QStringLiteral("billing"), billingJson(billingRules(store, kod))}});
}

} // namespace korvan::cli
