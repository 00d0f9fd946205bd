#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QtGlobal>

namespace korvan {
class TDataModule1;
class Store;
} // namespace korvan

namespace korvan::cli {

// The monthly bills in the command-line program's JSON:
// {"months": [{"Month", "Wp", "Wq", "Days"}], "typical": {"Otrasl", "Name"},
//  "Basis": "average" | "max" | 1-12, "Yearly": true | false}.

// The "bills" member of an imported project (absent: none), applied to the current project: its
// graph becomes the one of the basis bill.
void importBills(TDataModule1 &data, const QJsonValue &bills);
// The project's bills as exported; empty when it has none (export then writes no member).
QByteArray billsJson(Store &store, qint64 projectKod);

} // namespace korvan::cli
