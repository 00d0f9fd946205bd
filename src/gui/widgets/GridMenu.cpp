#include "gui/widgets/GridMenu.h"

#include <QAbstractItemView>
#include <QMenu>

namespace korvan {

QMenu *gridMenu(QAbstractItemView *grid)
{
    if (auto *menu = grid->property("gridMenu").value<QMenu *>())
        return menu;
    auto *menu = new QMenu(grid);
    menu->setObjectName(QStringLiteral("PopupMenu"));
    grid->setProperty("gridMenu", QVariant::fromValue(menu));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

void addRowCommands(QAbstractItemView *grid, const QList<QAction *> &commands)
{
    QMenu *menu = gridMenu(grid);
    QAction *first = menu->actions().value(0);
    menu->insertActions(first, commands);
    if (first)
        menu->insertSeparator(first);
}

} // namespace korvan
