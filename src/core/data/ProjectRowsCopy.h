#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

namespace korvan {

class Store;

// The keys a project copy gave: for each table whose rows got new keys, old key -> new key
// ("project0.db" holds the project's own pair).
using CopiedKeys = QHash<QString, QHash<qint64, qint64>>;

// Copies the rows that follow a project and are not the cursors' (the registry's tables deleted by
// a trigger: the analysis rows and every table beside them keyed by the project, its variants or
// its analysis rows) from the source project to its copy, whose original tables the caller
// copied and whose keys it gives. Rows with keys of their own get new keys, and the tables keyed
// by them follow. Nothing derived is worked out again: the copy holds what the source holds.
void copyProjectRows(Store &store, CopiedKeys &keys);

} // namespace korvan
