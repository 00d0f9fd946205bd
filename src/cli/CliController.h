#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QtGlobal>

namespace korvan {
class Store;
struct ControllerSettings;
} // namespace korvan

namespace korvan::cli {

// A variant's controller settings in the command-line program's JSON:
// {"Cos_target", "Band", "Ck", "CT", "Delay", "Reclose", "Life"}, each key only when it is set.
QByteArray controllerJson(const ControllerSettings &settings);
// The "controller" member of an imported variant (the shape check passed it), set on the variant
// with the checks of the command.
void importController(Store &store, qint64 variantKod, const QJsonValue &controller);

} // namespace korvan::cli
