#include "core/data/StoreCopy.h"
#include "core/data/Fields.h"

#include "core/data/Engine.h"
#include "core/data/Schema.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/data/TableRegistry.h"
#include "core/Messages.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace korvan {

namespace {

using Row = QList<QVariant>;

// Old key of a source row -> its key in the target, and whether the row was copied (not merged
// into a row the target had): what belongs to a merged row stays the target's own.
struct Mapped {
    qint64 kod = 0;
    bool copied = false;
};
using KeyMap = QHash<qint64, Mapped>;

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QList<Row> rowsOf(Store &store, const QString &table)
{
    const std::unique_ptr<Statement> q =
        store.engine().prepareOnce(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(quoted(table)));
    QList<Row> rows;
    while (q->next()) {
        Row row;
        for (int i = 0; i < q->columnCount(); ++i)
            row << q->column(i);
        rows << row;
    }
    return rows;
}

QStringList allTableNames()
{
    QStringList names;
    for (const RegisteredTable &t : tableRegistry())
        names << QLatin1String(t.name);
    return names;
}

// A store is empty for copying when it holds exactly what a new store is made with.
bool holdsOnlyDeliveredContents(Store &store)
{
    const std::unique_ptr<Store> fresh = Store::openMemory();
    for (const QString &table : allTableNames())
        if (rowsOf(store, table) != rowsOf(*fresh, table))
            return false;
    return true;
}

} // namespace

StoreCopyCounts copyStore(Store &from, Store &to, bool merge)
{
    // Others may write to a shared source while it is read: every table comes from one snapshot,
    // so no project is copied with half of its rows.
    Store::Transaction snapshot(from, Store::Transaction::OnlyReading);
    Store::Transaction tx(to);
    const bool empty = holdsOnlyDeliveredContents(to);
    if (!empty && !merge)
        throw KorvanError(QStringLiteral("Хранилище «%1» уже содержит данные. Чтобы добавить к ним данные из «%2» "
                                         "(справочники объединяются по наименованиям, проекты добавляются), "
                                         "укажите --merge.")
                              .arg(to.place(), from.place()));
    if (empty) {
        // The delivered contents come with the copy, as the source has them now.
        for (const QString &table : allTableNames())
            to.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
        merge = false;
    }

    StoreCopyCounts counts;
    QHash<QString, KeyMap> maps;
    // The tables with keys of their own first (the registry lists owners before what refers to
    // them); then those beside them, whose first column is their owner's key.
    for (const RegisteredTable &t : tableRegistry()) {
        const TableDef *def = t.definition();
        if (!def)
            continue;
        const QString name = QLatin1String(t.name);
        KeyMap &map = maps[name];
        QList<QPair<QString, QString>> links; // column -> the table whose keys it holds
        if (t.ownerTable)
            links.append({QLatin1String(t.ownerColumn), QLatin1String(t.ownerTable)});
        for (const auto &[column, target] : t.links)
            links.append({QLatin1String(column), QLatin1String(target)});
        // The details of a merged catalogue row are the target's already; a project's rows follow
        // it always (a project is never merged).
        const bool onlyUnderCopied = t.ownerTable && t.matchBy.empty() && !t.followsProject();
        QStringList names, marks;
        for (size_t i = 1; i < def->fields.size(); ++i) {
            names << quoted(QLatin1String(def->fields[i].name));
            marks << QStringLiteral("?");
        }
        Statement &insert =
            to.prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        QStringList where;
        for (const char *c : t.matchBy)
            where << quoted(QLatin1String(c)) + QStringLiteral("=?");
        Statement *match = merge && !where.isEmpty()
                               ? &to.prepared(QStringLiteral("SELECT \"Kod\" FROM %1 WHERE %2 ORDER BY \"Kod\"")
                                                  .arg(quoted(name), where.join(QStringLiteral(" AND "))))
                               : nullptr;
        for (Row row : rowsOf(from, name)) {
            bool skip = false;
            for (const auto &[column, target] : links) {
                const int i = def->fieldIndex(column);
                if (row[i].isNull())
                    continue;
                const auto m = maps[target].constFind(row[i].toLongLong());
                if (m == maps[target].constEnd()) {
                    // A link to a row that is gone in the source points at nothing in the copy either.
                    row[i] = QVariant();
                    continue;
                }
                if (onlyUnderCopied && column == fld::Kod0 && !m->copied)
                    skip = true;
                row[i] = m->kod;
            }
            const qint64 old = row[0].toLongLong();
            if (skip)
                continue;
            if (match) {
                for (size_t i = 0; i < t.matchBy.size(); ++i)
                    match->bind(int(i), row[def->fieldIndex(QLatin1String(t.matchBy[i]))]);
                if (match->next()) {
                    map.insert(old, {match->column(0).toLongLong(), false});
                    match->reset();
                    continue;
                }
            }
            for (int i = 1; i < row.size(); ++i)
                insert.bind(i - 1, row[i]);
            insert.run();
            map.insert(old, {to.lastInsertId(), true});
            ++counts.rows;
            if (name == tbl::project0)
                ++counts.projects;
        }
    }
    for (const RegisteredTable &t : tableRegistry()) {
        if (t.ownKeys())
            continue;
        const KeyMap &owners = maps[QLatin1String(t.ownerTable)];
        for (Row row : rowsOf(from, QLatin1String(t.name))) {
            const auto m = owners.constFind(row[0].toLongLong());
            if (m == owners.constEnd() || !m->copied)
                continue;
            row[0] = m->kod;
            Statement &insert =
                to.prepared(QStringLiteral("INSERT INTO %1 VALUES (?%2)")
                                .arg(quoted(QLatin1String(t.name)), QStringLiteral(",?").repeated(row.size() - 1)));
            for (int i = 0; i < row.size(); ++i)
                insert.bind(i, row[i]);
            insert.run();
            ++counts.rows;
        }
    }
    tx.commit();
    snapshot.commit();
    return counts;
}

} // namespace korvan
