#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace korvan {

class TDataModule1;

// The projects the user worked on last in this store, newest first: «Проект» lists them as
// 1..8, to go back to one with two keys; the program starts on the first of them. A project
// deleted leaves the list. The list is kept in the user's settings, one per store.
class RecentProjects : public QObject {
    Q_OBJECT
public:
    static constexpr int Most = 8;
    struct Entry {
        qint64 kod = 0;
        QString name;
    };

    // The items go above `before` in `menu`; `opened` follows a project made current from them.
    RecentProjects(TDataModule1 &data, QMenu *menu, QAction *before, std::function<void()> opened,
                   QObject *parent = nullptr);

    // The current project goes first (after a command made it current or changed its name).
    void remember();
    QList<Entry> entries() const;
    // The menu's items, 1..8 (tests).
    QList<QAction *> items() const { return m_items; }

private:
    void save(const QList<Entry> &entries) const;
    bool exists(qint64 kod) const;
    void rebuild();
    void open(const Entry &entry);
    QString key() const;

    TDataModule1 &m_data;
    QMenu *m_menu;
    QAction *m_before;
    QAction *m_separator = nullptr;
    QList<QAction *> m_items;
    std::function<void()> m_opened;
};

} // namespace korvan
