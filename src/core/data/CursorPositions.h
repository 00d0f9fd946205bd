#pragma once

#include <QString>
#include <QVector>

namespace korvan {

class TDataModule1;

// Where the shared cursors stand (current row, filter) in one set of cursors, to be taken up by
// another set on another connection to the same data: a command run beside the window starts on
// the window's current project, variant and type, and the window then follows the rows the
// command ended on.
class CursorPositions {
public:
    static CursorPositions of(const TDataModule1 &data);
    // Masters first, so that each detail is placed among its master's rows. A row that is gone is
    // left as the cursor stands; throwIfGone names the project or variant a command needs.
    void placeOn(TDataModule1 &data) const;
    void throwIfGone(const TDataModule1 &data) const;

private:
    struct Cursor {
        qint64 kod = 0;
        QString filter;
        bool filtered = false;
        bool caseInsensitive = false;
    };
    QVector<Cursor> m_cursors;
};

} // namespace korvan
