#include "gui/app/RecentProjects.h"

#include "core/data/Fields.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "gui/app/StoreChoice.h"
#include "gui/ui/CommandGuard.h"

#include <QAction>
#include <QCryptographicHash>
#include <QMenu>
#include <QSettings>

namespace korvan {

RecentProjects::RecentProjects(TDataModule1 &data, QMenu *menu, QAction *before, std::function<void()> opened,
                               QObject *parent)
    : QObject(parent), m_data(data), m_menu(menu), m_before(before), m_opened(std::move(opened))
{
    // A restart goes on with the project used last, while the store still has it.
    runGuarded([this] {
        for (const Entry &e : entries())
            if (m_data.tblProj0->locate(fld::Kod, e.kod))
                break;
    });
    remember();
}

bool RecentProjects::exists(qint64 kod) const
{
    bool found = true;
    runGuarded([&] {
        Statement &q = m_data.store().prepared(QStringLiteral("SELECT 1 FROM \"project0.db\" WHERE \"Kod\"=?"));
        q.bind(0, kod);
        found = q.next();
        q.reset();
    });
    return found;
}

QString RecentProjects::key() const
{
    // One list per store, whatever way it was named; the key holds no path or address.
    const QByteArray id = m_data.store().identity().toUtf8();
    return QStringLiteral("RecentProjects/%1")
        .arg(QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16)));
}

QList<RecentProjects::Entry> RecentProjects::entries() const
{
    const std::unique_ptr<QSettings> settings = StoreChoice::userSettings();
    QList<Entry> out;
    for (const QString &line : settings->value(key()).toStringList()) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        const qint64 kod = line.left(tab).toLongLong(&ok);
        if (ok && tab > 0 && out.size() < Most)
            out.append({kod, line.mid(tab + 1)});
    }
    return out;
}

void RecentProjects::save(const QList<Entry> &entries) const
{
    QStringList lines;
    for (const Entry &e : entries)
        lines << QStringLiteral("%1\t%2").arg(e.kod).arg(e.name);
    const std::unique_ptr<QSettings> settings = StoreChoice::userSettings();
    settings->setValue(key(), lines);
}

void RecentProjects::remember()
{
    const TTable &projects = *m_data.tblProj0;
    QList<Entry> list = entries();
    // A project deleted (here or by another user of a server) leaves the list.
    const qsizetype listed = list.size();
    list.removeIf([this](const Entry &e) { return !exists(e.kod); });
    if (list.size() != listed)
        save(list);
    if (!projects.isEmpty()) {
        const Entry current{projects.currentKod(), projects.asString(fld::Name)};
        list.removeIf([&](const Entry &e) { return e.kod == current.kod; });
        list.prepend(current);
        while (list.size() > Most)
            list.removeLast();
        save(list);
    }
    rebuild();
}

void RecentProjects::rebuild()
{
    for (QAction *a : std::as_const(m_items))
        delete a;
    m_items.clear();
    const QList<Entry> list = entries();
    if (!m_separator) {
        m_separator = new QAction(this);
        m_separator->setSeparator(true);
        m_separator->setObjectName(QStringLiteral("mnRecentSeparator"));
        m_menu->insertAction(m_before, m_separator);
    }
    m_separator->setVisible(!list.isEmpty());
    for (int i = 0; i < list.size(); ++i) {
        const Entry entry = list[i];
        QString name = entry.name;
        auto *item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace(QLatin1Char('&'), "&&")), this);
        item->setObjectName(QStringLiteral("mnRecent%1").arg(i + 1));
        item->setStatusTip(QStringLiteral("Открыть проект «%1»").arg(entry.name));
        connect(item, &QAction::triggered, this, [this, entry] { open(entry); });
        m_menu->insertAction(m_separator, item);
        m_items << item;
    }
}

void RecentProjects::open(const Entry &entry)
{
    TTable &projects = *m_data.tblProj0;
    bool found = false;
    runGuarded([&] { found = projects.locate(fld::Kod, entry.kod); });
    if (!found) {
        QList<Entry> list = entries();
        list.removeIf([&](const Entry &e) { return e.kod == entry.kod; });
        save(list);
        rebuild();
        Messages::information(
            QStringLiteral("Проект «%1» не найден: возможно, его удалили. Он убран из списка последних проектов.")
                .arg(entry.name));
        return;
    }
    // The caller's follow-up puts it first, as after any command that makes a project current.
    if (m_opened)
        m_opened();
}

} // namespace korvan
