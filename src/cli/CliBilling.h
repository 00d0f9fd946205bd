#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QtGlobal>

namespace korvan {
class Store;
struct BillingRules;
} // namespace korvan

namespace korvan::cli {

// The billing rules in the command-line program's JSON:
// {"zones": [{"Name", "Tarif_a", "Tarif_q", "intervals": [[T1, T2], ...]}], "Tg_limit",
// "Tg_hours": [T1, T2], "Tarif_q_lead", "Tg_months": [11, 12, 1]}, each key only when it is set.
// Zones without names, each one interval within the day, are written as rows {"T1", "T2",
// "Tarif_a", "Tarif_q"}, the shape such rules always had; both shapes are read.
QByteArray billingJson(const BillingRules &rules);
// The "billing" member of an imported project (the shape check passed it) as rules that passed
// their checks: KorvanError naming the field otherwise. None set for an absent or null member.
BillingRules billingFromJson(const QJsonValue &billing);
// The "billing" member of an imported project (the shape check passed it), set on the project.
void importBilling(Store &store, qint64 projectKod, const QJsonValue &billing);

} // namespace korvan::cli
