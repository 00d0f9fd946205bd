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

#include <algorithm>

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

namespace {

// Zones that the first shape of the rules can say, one row each with T1 and T2: no name and one
// interval within the day. Such rules are written in that shape, as they always were.
bool rowShaped(const std::vector<BillingZone> &zones)
{
    return std::all_of(zones.begin(), zones.end(), [](const BillingZone &z) {
        return z.Name.trimmed().isEmpty() && z.intervals.size() == 1 && z.intervals[0].T1 < z.intervals[0].T2;
    });
}

QByteArray zonesJson(const std::vector<BillingZone> &zones)
{
    const bool rows = rowShaped(zones);
    QList<QByteArray> out;
    for (const BillingZone &z : zones) {
        QList<QPair<QString, QByteArray>> zone;
        if (rows) {
            zone = {{fld::T1, json::value(z.intervals[0].T1)}, {fld::T2, json::value(z.intervals[0].T2)}};
        } else if (!z.Name.trimmed().isEmpty()) {
            zone.append({fld::Name, json::string(z.Name.trimmed())});
        }
        zone.append({fld::Tarif_a, json::value(z.Tarif_a)});
        if (z.Tarif_q)
            zone.append({fld::Tarif_q, json::value(*z.Tarif_q)});
        if (!rows) {
            QList<QByteArray> intervals;
            for (const HourRange &h : z.intervals)
                intervals << json::array({json::value(h.T1), json::value(h.T2)});
            zone.append({QStringLiteral("intervals"), json::array(intervals)});
        }
        out << json::object(zone);
    }
    return json::array(out);
}

// A zone of the JSON in either shape: "intervals" or the one row of T1 and T2.
BillingZone zoneOf(const QJsonObject &zone, qsizetype index)
{
    BillingZone z;
    z.Name = zone.value(fld::Name).toString();
    z.Tarif_a = jsonNumber(zone.value(fld::Tarif_a));
    z.Tarif_q = optionalNumber(zone, fld::Tarif_q);
    const QString at = QStringLiteral("billing.zones[%1]").arg(index);
    if (zone.contains(QStringLiteral("intervals"))) {
        if (zone.contains(fld::T1) || zone.contains(fld::T2))
            throw KorvanError(QStringLiteral("Ошибка в «%1»: интервалы зоны задаются либо ключом «intervals», либо "
                                             "ключами «T1» и «T2», но не обоими.")
                                  .arg(at));
        for (const QJsonValue &h : zone.value(QStringLiteral("intervals")).toArray()) {
            const QJsonArray ends = h.toArray();
            z.intervals.push_back({jsonNumber(ends[0]), jsonNumber(ends[1])});
        }
        return z;
    }
    if (!zone.contains(fld::T1) || !zone.contains(fld::T2))
        throw KorvanError(QStringLiteral("Ошибка в «%1»: задайте интервалы зоны ключом «intervals» "
                                         "([[7, 10], [17, 21]]) или ключами «T1» и «T2».")
                              .arg(at));
    z.intervals.push_back({jsonNumber(zone.value(fld::T1)), jsonNumber(zone.value(fld::T2))});
    return z;
}

} // namespace

QByteArray billingJson(const BillingRules &rules)
{
    if (!rules.isSet())
        return "null";
    QList<QPair<QString, QByteArray>> members;
    if (!rules.zones.empty())
        members.append({QStringLiteral("zones"), zonesJson(rules.zones)});
    if (rules.Tg_limit)
        members.append({QStringLiteral("Tg_limit"), json::value(*rules.Tg_limit)});
    if (rules.Tg_hours)
        members.append({QStringLiteral("Tg_hours"),
                        json::array({json::value(rules.Tg_hours->T1), json::value(rules.Tg_hours->T2)})});
    if (rules.Tarif_q_lead)
        members.append({QStringLiteral("Tarif_q_lead"), json::value(*rules.Tarif_q_lead)});
    if (!rules.Tg_months.empty()) {
        QList<QByteArray> months;
        for (const int m : rules.Tg_months)
            months << QByteArray::number(m);
        members.append({QStringLiteral("Tg_months"), json::array(months)});
    }
    return json::object(members);
}

BillingRules billingFromJson(const QJsonValue &billing)
{
    BillingRules rules;
    if (!billing.isObject()) // absent or null: no rules
        return rules;
    const QJsonObject in = billing.toObject();
    const QJsonArray zones = in.value(QStringLiteral("zones")).toArray();
    for (qsizetype i = 0; i < zones.size(); ++i)
        rules.zones.push_back(zoneOf(zones[i].toObject(), i));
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
    for (const QJsonValue &m : in.value(QStringLiteral("Tg_months")).toArray())
        rules.Tg_months.push_back(int(jsonNumber(m)));
    if (const auto problem = checkBillingRules(rules))
        throw KorvanError(QStringLiteral("Ошибка в «billing» (поле %1): %2").arg(problem->field, problem->message));
    return rules;
}

void importBilling(Store &store, qint64 projectKod, const QJsonValue &billing)
{
    if (!billing.isObject())
        return;
    setBillingRules(store, projectKod, billingFromJson(billing));
}

QByteArray billingCommand(Context &context)
{
    const bool clear = context.takeFlag(QStringLiteral("--clear"));
    const QString zones = context.takeOption(QStringLiteral("--zones"));
    const QString hours = context.takeOption(QStringLiteral("--tg-hours"));
    const auto tgLimit = optionNumber(context, "--tg-limit");
    const auto lead = optionNumber(context, "--tarif-q-lead");
    const QString months = context.takeOption(QStringLiteral("--tg-months"));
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
    if (!months.isNull()) {
        rules.Tg_months.clear();
        if (!months.trimmed().isEmpty()) {
            const MonthsParse parsed = parseMonthsText(months);
            if (!parsed.error.isEmpty())
                throw KorvanError(QStringLiteral("Параметр --tg-months: %1").arg(parsed.error));
            rules.Tg_months = parsed.months;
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
