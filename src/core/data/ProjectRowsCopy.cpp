#include "core/data/ProjectRowsCopy.h"

#include "core/data/Schema.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/data/TableRegistry.h"
#include "core/data/TTable.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace korvan {

namespace {

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

} // namespace

void copyProjectRows(Store &store, CopiedKeys &keys)
{
    const QHash<qint64, qint64> project = keys.value(QStringLiteral("project0.db"));
    Q_ASSERT(project.size() == 1);
    const qint64 source = project.cbegin().key();
    for (const RegisteredTable &t : tableRegistry()) {
        if (!t.followsProject() || t.deletedBy != DeletedBy::Trigger)
            continue;
        const QString name = QLatin1String(t.name);
        const QHash<qint64, qint64> &owners = keys[QLatin1String(t.ownerTable)];
        const QStringList columns = t.columnNames();
        const int ownerIndex = int(columns.indexOf(QLatin1String(t.ownerColumn)));
        // The source's rows in key order, read at once: the copy's keys follow the source's order.
        const std::unique_ptr<Statement> read = store.engine().prepareOnce(
            QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3) ORDER BY 1")
                .arg(quoted(name), quoted(QLatin1String(t.ownerColumn)), projectOwnerKeysSql(t)));
        read->bind(0, source);
        QList<QVector<QVariant>> rows;
        while (read->next()) {
            QVector<QVariant> row(read->columnCount());
            for (int i = 0; i < row.size(); ++i)
                row[i] = read->column(i);
            rows << row;
        }
        if (rows.isEmpty())
            continue;
        const int first = t.ownKeys() ? 1 : 0; // a row with a key of its own gets the store's next
        QStringList names, marks;
        for (int i = first; i < columns.size(); ++i) {
            names << quoted(columns[i]);
            marks << QStringLiteral("?");
        }
        Statement &insert =
            store.prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        QHash<qint64, qint64> *own = t.ownKeys() ? &keys[name] : nullptr;
        for (QVector<QVariant> &row : rows) {
            const auto owner = owners.constFind(row[ownerIndex].toLongLong());
            if (owner == owners.constEnd())
                continue; // its owner was not copied
            row[ownerIndex] = *owner;
            for (int i = first; i < row.size(); ++i)
                insert.bind(i - first, row[i]);
            if (own) {
                insert.run();
                own->insert(row[0].toLongLong(), store.lastInsertId());
            } else {
                insert.write();
            }
        }
        store.forgetRemembered(name);
        if (const TableDef *def = t.definition()) {
            for (TTable *cursor : store.cursorsOn(def))
                cursor->changedElsewhere();
            store.advanceEpoch();
        }
    }
}

} // namespace korvan
