#pragma once

#include <QList>

class QAbstractItemView;
class QAction;
class QMenu;

namespace korvan {

// The one pop-up menu of a grid, made at its first use and shown at the mouse without a nested
// event loop: row commands and the field hints' commands share it.
QMenu *gridMenu(QAbstractItemView *grid);
// Puts a grid's row commands («Добавить», «Редактировать», «Удалить») at the top of its pop-up
// menu, a separator below them. They are the window's own actions, with their states.
void addRowCommands(QAbstractItemView *grid, const QList<QAction *> &commands);

} // namespace korvan
