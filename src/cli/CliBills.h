#pragma once

#include "core/graphs/BillCommands.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace korvan {
class TDataModule1;
class Store;
} // namespace korvan

namespace korvan::cli {

// The monthly bills in the command-line program's JSON:
// {"months": [{"Month", "Wp", "Wq", "Days"}], "typical": {"Otrasl", "Name"},
//  "Basis": "average" | "max" | 1-12, "Yearly": true | false}.

// The typical graph of an industry's enterprise; nothing when there is no such graph.
using TypicalGraphLookup =
    std::function<std::optional<std::vector<LoadPeriod>>(const QString &industry, const QString &enterprise)>;
// The bills of an object that passed the shape check of billsInput(), a bill without Days taking
// monthDay; a refused cell, basis or unknown typical graph throws, naming the field.
MonthlyBills billsFromJson(const QJsonObject &in, int monthDay, const TypicalGraphLookup &typicalGraph);

// The "bills" member of an imported project (absent: none), applied to the current project: its
// graph becomes the one of the basis bill.
void importBills(TDataModule1 &data, const QJsonValue &bills);
// The project's bills as exported; empty when it has none (export then writes no member).
QByteArray billsJson(Store &store, qint64 projectKod);

} // namespace korvan::cli
