// The cursor's writing: appending, editing, posting and deleting rows, with the cascade by key.
#include "core/data/TTable.h"
#include "core/data/Fields.h"

#include "core/calc/Numbers.h"
#include "core/data/ComputedInputs.h"
#include "core/data/CursorValues.h"
#include "core/data/Engine.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/Messages.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace korvan {

using namespace cursor_values;
// ---- editing ---------------------------------------------------------------------------------

void TTable::append() { startInsert(false); }

void TTable::insert() { startInsert(true); }

void TTable::startInsert(bool atCursor)
{
    beforeMove();
    ensureFresh();
    // The hook first: a master row being typed (a new one has no key yet) is refused with the
    // guard's own words, not as a missing master row.
    if (beforeInsert)
        beforeInsert(*this);
    if (m_master && linkedMasterKod() == 0)
        throw KorvanError(QStringLiteral("Нельзя добавить запись в таблицу «%1»: нет текущей записи главной таблицы.")
                              .arg(tableName()));
    Row row(fieldCount());
    if (m_master)
        row[fieldIndexIn(*m_fieldLookup, fld::Kod0)] = m_linkedKod;
    const int at = atCursor ? qMax(m_pos, 0) : int(m_rows.size());
    m_rows.insert(at, std::move(row));
    m_original.clear();
    m_state = State::Insert;
    m_modified = false;
    m_store->advanceEpoch();
    m_pos = at;
    m_bof = m_eof = false;
    emitIfShown(&TTable::stateChanged);
    notifyRows();
}

void TTable::edit()
{
    requireActive();
    if (editing())
        return;
    ensureFresh();
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    m_original = m_rows[m_pos];
    m_state = State::Edit;
    m_modified = false;
    emitIfShown(&TTable::stateChanged);
}

void TTable::cancel()
{
    if (!editing())
        return;
    if (m_state == State::Insert) {
        m_rows.removeAt(m_pos);
        if (m_pos >= m_rows.size())
            m_pos = int(m_rows.size()) - 1;
    } else {
        m_rows[m_pos] = m_original;
    }
    m_original.clear();
    m_state = State::Browse;
    m_modified = false;
    m_bof = m_eof = m_rows.isEmpty();
    m_store->advanceEpoch();
    emitIfShown(&TTable::stateChanged);
    notifyRows();
}

void TTable::checkBrowseMode()
{
    if (!editing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void TTable::post()
{
    requireEditing();
    const State state = m_state;
    const int position = m_pos;
    const Row before = m_rows[m_pos];
    const Store::RowWrite scope = m_store->beginRow();
    try {
        if (beforePost)
            beforePost(*this);
        // An edit that leaves every value as it was writes nothing: a recalculation whose
        // results are those stored changes no row, and on a server leaves others' later changes
        // and the rows' versions alone.
        if (state == State::Insert || !sameValues(m_rows[m_pos], m_original)) {
            // Inside a command the row may be sent ahead: a failure found later undoes the command.
            writeRow(m_rows[m_pos], state == State::Insert, !scope.ownTransaction);
            m_store->rowWritten(this, m_rows[m_pos], state == State::Insert);
        }
        if (state == State::Insert)
            detailsOfNewRow(m_rows[m_pos][0].toLongLong());
        m_state = State::Browse;
        m_modified = false;
        m_original.clear();
        placeSorted(m_pos);
        emitIfShown(&TTable::stateChanged);
        notifyRows();
        if (afterPost)
            afterPost(*this);
        m_store->commitRow(scope);
    } catch (...) {
        m_store->rollbackRow(scope);
        restoreAfterFailedPost(before, state, position);
        throw;
    }
}

TTable::Row TTable::storedRow(const Statement &q) const
{
    const int n = fieldCount();
    Row row(n);
    for (int i = 0; i < n; ++i)
        row[i] = fromStorage(m_def->fields[size_t(i)], q.column(i));
    return row;
}

// Each value the same, and of the same type; doubles bit for bit (0 and -0 differ as stored).
bool TTable::sameValues(const Row &a, const Row &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const QVariant &x = a[i], &y = b[i];
        if (x.typeId() != y.typeId() || x.isNull() != y.isNull())
            return false;
        if (x.typeId() == QMetaType::Double) {
            if (std::bit_cast<quint64>(x.toDouble()) != std::bit_cast<quint64>(y.toDouble()))
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// A key the table never gave before (keys are never reused) has no detail rows yet: the details
// that follow the new row know it without asking the store, which a command writing a period and
// then its switched modules would otherwise do for every period.
void TTable::detailsOfNewRow(qint64 kod)
{
    for (TTable *d : std::as_const(m_details)) {
        if (!d->active() || d->editing())
            continue;
        d->m_rows.clear();
        d->m_linkedKod = kod;
        d->m_stale = false;
        d->m_pos = -1;
        d->m_bof = d->m_eof = true;
        d->detailsOfNewRow(0);
    }
}

void TTable::restoreAfterFailedPost(const Row &row, State state, int position)
{
    if (editing())
        return; // the failure came before the write: the buffer is as it was
    // The write was undone with the transaction: put the user's values back into the edit buffer.
    select(state == State::Edit ? row[0].toLongLong() : 0);
    if (state == State::Insert) {
        Row pending = row;
        pending[0] = QVariant();
        const int at = qBound(0, position, int(m_rows.size()));
        m_rows.insert(at, pending);
        m_pos = at;
        m_original.clear();
    } else if (m_pos >= 0 && m_rows[m_pos][0].toLongLong() == row[0].toLongLong()) {
        m_original = m_rows[m_pos];
        m_rows[m_pos] = row;
    } else {
        return; // the row itself is gone
    }
    m_state = state;
    m_modified = true;
    m_bof = m_eof = false;
    emitIfShown(&TTable::stateChanged);
    notifyRows();
}

void TTable::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    for (TTable *d : std::as_const(m_details))
        if (d->active())
            d->beforeMove();
    ensureFresh();
    if (m_rows.isEmpty())
        throw KorvanError(QStringLiteral("В таблице «%1» нет записи для удаления.").arg(tableName()));
    const Store::RowWrite scope = m_store->beginRow();
    try {
        if (beforeDelete)
            beforeDelete(*this);
        for (TTable *d : std::as_const(m_cascade))
            d->removeAll();
        const qint64 kod = m_rows[m_pos][0].toLongLong();
        if (m_deleteSql.isEmpty())
            m_deleteSql = QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod\"=?").arg(tableName());
        Statement &q = m_store->prepared(m_deleteSql);
        q.bind(0, kod);
        q.run();
        m_store->rowWritten(this, m_rows[m_pos], false);
        // The hook may have moved the cursor; remove the row it started on.
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i][0].toLongLong() == kod) {
                m_rows.removeAt(i);
                if (i < m_pos || m_pos >= m_rows.size())
                    m_pos = qMax(i < m_pos ? m_pos - 1 : i, 0);
                break;
            }
        const bool wasLast = m_pos >= m_rows.size();
        if (m_rows.isEmpty()) {
            m_pos = -1;
            m_bof = m_eof = true;
        } else if (wasLast) {
            m_pos = int(m_rows.size()) - 1;
            m_eof = true;
        } else {
            m_bof = m_eof = false;
        }
        m_store->advanceEpoch();
        notifyRows();
        if (afterDelete)
            afterDelete(*this);
        m_store->commitRow(scope);
    } catch (...) {
        m_store->rollbackRow(scope);
        throw;
    }
}

bool TTable::deletesByKey() const
{
    return !beforeDelete && !afterDelete &&
           std::all_of(m_cascade.cbegin(), m_cascade.cend(), [](const TTable *d) { return d->deletesByKey(); });
}

// Deletes the rows of the cascade whose master rows are `ownKeys` (a query of this table's Kod),
// the deepest tables first. One statement per table: a graph replaced under twenty variants
// deletes thousands of compensated periods with their switched modules.
void TTable::deleteCascadeByKey(const QString &ownKeys, const std::optional<qint64> &masterKod)
{
    for (TTable *d : std::as_const(m_cascade)) {
        const QString keys =
            QStringLiteral("SELECT \"Kod\" FROM \"%1\" WHERE \"Kod0\" IN (%2)").arg(d->tableName(), ownKeys);
        d->deleteCascadeByKey(keys, masterKod);
        Statement &q =
            m_store->prepared(QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod0\" IN (%2)").arg(d->tableName(), ownKeys));
        if (masterKod)
            q.bind(0, *masterKod);
        q.write();
        d->markAllStale();
    }
}

void TTable::markAllStale()
{
    for (TTable *c : m_store->cursorsOn(m_def))
        c->m_stale = true;
    m_store->advanceEpoch();
}

void TTable::removeAll()
{
    requireActive();
    if (m_filtered || editing() || !deletesByKey()) {
        first();
        while (!isEmpty())
            remove();
        return;
    }
    for (TTable *d : std::as_const(m_details))
        if (d->active())
            d->beforeMove();
    // The link decides the rows without reading them.
    const qint64 masterKod = linkedMasterKod();
    if (m_master && masterKod == 0)
        return;
    const std::optional<qint64> bound = m_master ? std::optional<qint64>(masterKod) : std::nullopt;
    if (!m_cascade.isEmpty())
        deleteCascadeByKey(m_master ? QStringLiteral("SELECT \"Kod\" FROM \"%1\" WHERE \"Kod0\"=?1").arg(tableName())
                                    : QStringLiteral("SELECT \"Kod\" FROM \"%1\"").arg(tableName()),
                           bound);
    QString &sql = m_master ? m_deleteLinkedSql : m_deleteAllSql;
    if (sql.isEmpty())
        sql = m_master ? QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod0\"=?").arg(tableName())
                       : QStringLiteral("DELETE FROM \"%1\"").arg(tableName());
    Statement &q = m_store->prepared(sql);
    if (bound)
        q.bind(0, *bound);
    q.write();
    // Other cursors on the table re-read; this one is now empty.
    Row gone(fieldCount());
    if (m_master)
        gone[fieldIndexIn(*m_fieldLookup, fld::Kod0)] = masterKod;
    m_store->rowWritten(this, gone, false);
    for (TTable *c : m_store->cursorsOn(m_def))
        if (c != this)
            c->m_stale = true;
    m_rows.clear();
    m_linkedKod = masterKod;
    m_stale = false;
    m_pos = -1;
    m_bof = m_eof = true;
    m_checkedEpoch = m_store->epoch();
    notifyRows();
}

void TTable::afterRollback()
{
    m_readAhead = {}; // it may hold rows written by the step undone
    changedElsewhere();
}

void TTable::changedElsewhere()
{
    if (!active())
        return;
    m_stale = true;
    if (!editing())
        emitIfShown(&TTable::rowsChanged);
}

const QString &TTable::writeSql(bool insertNew) const
{
    QString &sql = insertNew ? m_insertSql : m_updateSql;
    if (sql.isEmpty()) {
        QStringList names, marks;
        for (int i = 1; i < fieldCount(); ++i) {
            names << QLatin1Char('"') + fieldName(i) + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        // On a server an inserted row returns its version with its key: its first edit is
        // checked like any other, since others may have read it once the command committed.
        sql = insertNew ? QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)%4")
                              .arg(tableName(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')),
                                   m_store->onServer() ? QStringLiteral(" RETURNING \"Kod\", xmin::text") : QString())
                        : QStringLiteral("UPDATE \"%1\" SET %2=? WHERE \"Kod\"=?%3")
                              .arg(tableName(), names.join(QStringLiteral("=?,")),
                                   m_store->onServer()
                                       ? QStringLiteral(" AND xmin::text=COALESCE(?,xmin::text) RETURNING xmin::text")
                                       : QString());
    }
    return sql;
}

void TTable::writeRow(Row &row, bool insertNew, bool sendAhead)
{
    const int n = fieldCount();
    Statement *&statement = insertNew ? m_insertStatement : m_updateStatement;
    if (!statement)
        statement = &m_store->prepared(writeSql(insertNew));
    Statement &q = *statement;
    for (int i = 1; i < n; ++i) {
        const FieldDef &f = m_def->fields[size_t(i)];
        // Numbers and texts are stored as they are held: no copy on the way.
        if (isNumberType(f.type) || isTextType(f.type))
            q.bind(i - 1, row[i]);
        else
            q.bind(i - 1, toStorage(f, row[i]));
    }
    if (insertNew && m_store->onServer()) {
        Engine &engine = m_store->engine();
        const QString table = tableName();
        // Inside a command whose earlier rows told the table's next key, the row is sent without
        // waiting for the server: its key is known, and the server's answer is checked later.
        const qint64 predicted = sendAhead ? engine.predictedKey(table) : 0;
        if (predicted && q.sendAhead(this, predicted, [this, predicted](const QVariantList &answer) {
                m_versions.insert(predicted, answer.value(1).toString());
            })) {
            row[0] = predicted;
            engine.keyTaken(table, predicted);
            return;
        }
        if (!q.next())
            m_store->fail(QStringLiteral("сервер не вернул ключ новой строки таблицы «%1»").arg(table));
        row[0] = q.column(0).toLongLong();
        m_versions.insert(row[0].toLongLong(), q.column(1).toString());
        q.run();
        engine.keyTaken(table, row[0].toLongLong());
        return;
    }
    if (insertNew) {
        q.run();
        row[0] = m_store->lastInsertId();
        return;
    }
    const qint64 kod = row[0].toLongLong();
    q.bind(n - 1, kod);
    if (!m_store->onServer()) {
        q.run();
        return;
    }
    // Every row read or inserted by this cursor has its version; a null would match any.
    const auto version = m_versions.constFind(kod);
    q.bind(n, version == m_versions.constEnd() ? QVariant() : QVariant(*version));
    const auto answered = [this, kod](const QVariantList &answer) {
        if (!answer.isEmpty())
            m_versions.insert(kod, answer[0].toString());
        else
            versionRefused(kod);
    };
    if (sendAhead && q.sendAhead(this, 0, answered)) {
        // The row's new version comes with the answer. Until then a second edit of the row goes
        // unchecked: from this update on the transaction holds the row, and nobody else can
        // change it.
        m_versions.remove(kod);
        return;
    }
    QVariantList answer;
    if (q.next()) {
        answer << q.column(0);
        q.run();
    }
    answered(answer);
}

// Nothing was updated: either the row is gone, which posting over leaves as it always did, or
// another user changed it since it was read.
void TTable::versionRefused(qint64 kod)
{
    Statement &exists = m_store->prepared(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"Kod\"=?").arg(tableName()));
    exists.bind(0, kod);
    const bool stillThere = exists.next();
    exists.reset();
    if (stillThere)
        throw KorvanError(QStringLiteral("Запись изменена другим пользователем. Обновите данные."));
}

} // namespace korvan
