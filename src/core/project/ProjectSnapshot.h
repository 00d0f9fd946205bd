#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace korvan {

class Store;
class TDataModule1;

// One project as the store holds it: the project's row and every row of every table that follows
// it, read in one transaction, each table's rows kept packed. The state a step of «Отменить» /
// «Повторить» goes back or forward to. The analysis table of the selection window (and what is
// kept beside its rows) is a scratch pad of the window, not the project's: it is not taken, and a
// restore leaves it to the recalculation.
struct ProjectSnapshot {
    qint64 projectKod = 0;
    struct Table {
        QString name;
        int rows = 0;
        QByteArray packed;
        bool operator==(const Table &) const = default;
    };
    QList<Table> tables; // the project's own table first, owners before what they own
    bool operator==(const ProjectSnapshot &) const = default;
    // Bytes held, for the limit on what the steps may keep.
    qsizetype size() const;
};

// Reads the project's state. Throws KorvanError when it is gone.
ProjectSnapshot takeProjectSnapshot(Store &store, qint64 projectKod);

// Puts the project back to the snapshot in one transaction: every row of it with its own key (the
// project keeps its Kod, the variants theirs), then its results recalculated. When the project is
// not now as `expected` has it (another command, or another user of a server, changed it since),
// nothing is written and KorvanError says so. The shared cursors re-read their rows and stay on
// the project. Returns the state written, as the next step is to expect it.
ProjectSnapshot restoreProjectSnapshot(TDataModule1 &data, const ProjectSnapshot &snapshot,
                                       const ProjectSnapshot &expected);

} // namespace korvan
