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
// {"zones": [{"T1", "T2", "Tarif_a", "Tarif_q"}], "Tg_limit", "Tg_hours": [T1, T2], "Tarif_q_lead"},
// each key only when it is set.
QByteArray billingJson(const BillingRules &rules);
// The "billing" member of an imported project (the shape check passed it), set on the project.
void importBilling(Store &store, qint64 projectKod, const QJsonValue &billing);

} // namespace korvan::cli
