#include "core/project/ProjectSnapshot.h"
#include "core/data/Fields.h"

#include "core/data/Engine.h"
#include "core/data/ProjectResults.h"
#include "core/data/Schema.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/data/StoreCopy.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QVariant>
#include <memory>

namespace korvan {

namespace {

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// The tables a snapshot takes, with the condition that picks the project's rows of each: a nested
// choice of owners' keys down from the project, with one parameter, the project's Kod.
struct Picked {
    QString name;
    QString where;
    bool keyed = true;
};

QList<Picked> pickedTables()
{
    QHash<QString, QString> whereOf{{tbl::project0, QStringLiteral("\"Kod\"=?")}};
    QList<Picked> out{{tbl::project0, whereOf.value(tbl::project0), true}};
    for (const ProjectTable &t : projectTables()) {
        // The selection window's analysis rows are its own scratch pad (see the header).
        if (t.name == tbl::sel_ku || t.owner == tbl::sel_ku)
            continue;
        const QString ownerWhere = whereOf.value(t.owner);
        if (ownerWhere.isEmpty())
            continue;
        const QString where =
            t.owner == tbl::project0
                ? QStringLiteral("\"Kod0\"=?")
                : QStringLiteral("\"Kod0\" IN (SELECT \"Kod\" FROM %1 WHERE %2)").arg(quoted(t.owner), ownerWhere);
        if (t.keyed)
            whereOf.insert(t.name, where);
        out.append({t.name, where, t.keyed});
    }
    return out;
}

ProjectSnapshot::Table readTable(Store &store, const Picked &t, qint64 projectKod)
{
    const std::unique_ptr<Statement> q =
        store.engine().prepareOnce(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY 1%3")
                                       .arg(quoted(t.name), t.where, t.keyed ? QString() : QStringLiteral(", 2")));
    q->bind(0, projectKod);
    ProjectSnapshot::Table out{t.name, 0, {}};
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    while (q->next()) {
        const int n = q->columnCount();
        stream << qint32(n);
        for (int i = 0; i < n; ++i)
            stream << q->column(i);
        ++out.rows;
    }
    out.packed = qCompress(bytes, 1);
    return out;
}

QList<QVariantList> rowsOf(const ProjectSnapshot::Table &table)
{
    QList<QVariantList> rows;
    const QByteArray bytes = qUncompress(table.packed);
    QDataStream stream(bytes);
    for (int r = 0; r < table.rows; ++r) {
        qint32 n = 0;
        stream >> n;
        QVariantList row;
        for (int i = 0; i < n; ++i) {
            QVariant v;
            stream >> v;
            row << v;
        }
        rows << row;
    }
    return rows;
}

ProjectSnapshot takeWithin(Store &store, qint64 projectKod)
{
    ProjectSnapshot s;
    s.projectKod = projectKod;
    for (const Picked &t : pickedTables())
        s.tables.append(readTable(store, t, projectKod));
    if (s.tables.isEmpty() || s.tables.first().rows != 1)
        throw KorvanError(QStringLiteral("Проект не найден: возможно, его удалили."));
    return s;
}

} // namespace

qsizetype ProjectSnapshot::size() const
{
    qsizetype n = 0;
    for (const Table &t : tables)
        n += t.packed.size();
    return n;
}

ProjectSnapshot takeProjectSnapshot(Store &store, qint64 projectKod)
{
    Store::Transaction read(store, Store::Transaction::OnlyReading);
    ProjectSnapshot s = takeWithin(store, projectKod);
    read.commit();
    return s;
}

ProjectSnapshot restoreProjectSnapshot(TDataModule1 &data, const ProjectSnapshot &snapshot,
                                       const ProjectSnapshot &expected)
{
    Store &store = data.store();
    const qint64 kod = snapshot.projectKod;
    ProjectSnapshot written;
    {
        Store::Transaction tx(store);
        store.lockProject(kod);
        if (takeWithin(store, kod) != expected)
            throw KorvanError(QStringLiteral("Проект изменен после этого шага другой командой или другим "
                                             "пользователем: шаг не отменить и не повторить."));
        const QList<Picked> tables = pickedTables();
        // What follows the project goes, what it owns first; the project's own row stays, written over.
        for (qsizetype i = tables.size() - 1; i > 0; --i) {
            const std::unique_ptr<Statement> d = store.engine().prepareOnce(
                QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(tables[i].name), tables[i].where));
            d->bind(0, kod);
            d->run();
        }
        for (const ProjectSnapshot::Table &t : snapshot.tables) {
            const QList<QVariantList> rows = rowsOf(t);
            if (rows.isEmpty())
                continue;
            const int n = int(rows.first().size());
            if (t.name == tbl::project0) {
                const TableDef *def = tableDef(tbl::project0);
                QStringList sets;
                for (int i = 1; i < n; ++i)
                    sets << quoted(QLatin1String(def->fields[size_t(i)].name)) + QStringLiteral("=?");
                const std::unique_ptr<Statement> u =
                    store.engine().prepareOnce(QStringLiteral("UPDATE %1 SET %2 WHERE \"Kod\"=?")
                                                   .arg(quoted(t.name), sets.join(QLatin1Char(','))));
                for (int i = 1; i < n; ++i)
                    u->bind(i - 1, rows.first()[i]);
                u->bind(n - 1, kod);
                u->run();
                continue;
            }
            Statement &insert = store.prepared(QStringLiteral("INSERT INTO %1 VALUES (?%2)")
                                                   .arg(quoted(t.name), QStringLiteral(",?").repeated(n - 1)));
            for (const QVariantList &row : rows) {
                for (int i = 0; i < n; ++i)
                    insert.bind(i, row[i]);
                insert.run();
            }
        }
        refreshProjectResults(store, kod);
        written = takeWithin(store, kod);
        tx.commit();
    }
    // Every cursor on the project's tables reads them again, and the project stays current.
    for (const QString &name : tbl::all())
        if (const TableDef *def = tableDef(name))
            for (TTable *cursor : store.cursorsOn(def))
                cursor->changedElsewhere();
    store.advanceEpoch();
    TTable &project = *data.tblProj0;
    project.refresh();
    project.locate(fld::Kod, kod);
    return written;
}

} // namespace korvan
