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

TTable::HookSlot &TTable::HookSlot::operator=(Hook hook)
{
    if (m_hook && hook)
        throw std::logic_error("a record hook is already set on this event");
    m_hook = std::move(hook);
    return *this;
}

TTable::TTable(Store &store, const QString &tableName, QObject *parent)
    : QObject(parent), m_store(&store), m_def(tableDef(tableName))
{
    if (!m_def)
        throw KorvanError(QStringLiteral("Таблица «%1» не найдена.").arg(tableName));
    m_fieldLookup = &fieldLookupOf(*m_def);
    setObjectName(QLatin1String(m_def->component));
    m_store->registerCursor(this);
}

TTable::~TTable()
{
    if (m_store)
        m_store->unregisterCursor(this);
    if (m_master)
        m_master->m_details.removeOne(this);
    for (TTable *d : std::as_const(m_details))
        d->m_master = nullptr;
}

void TTable::detachFromStore()
{
    m_store = nullptr;
    m_state = State::Inactive;
    m_rows.clear();
    m_pos = -1;
}

void TTable::open()
{
    if (!m_store)
        throw KorvanError(QStringLiteral("Таблица «%1» не открыта.").arg(tableName()));
    if (active())
        return;
    // The rows are read at their first use, not here: a table that only grows (the analysis
    // table keeps rows of every project) costs nothing to a command that never looks at it.
    m_state = State::Browse;
    m_stale = true;
    m_checkedEpoch = 0;
    m_linkedKod = -1;
    notifyRows();
}

void TTable::close()
{
    if (!active())
        return;
    if (editing())
        cancel();
    m_state = State::Inactive;
    m_rows.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_store->advanceEpoch();
    notifyRows();
}

void TTable::setMaster(TTable *master)
{
    if (m_master)
        m_master->m_details.removeOne(this);
    m_master = master;
    if (m_master)
        m_master->m_details.append(this);
    m_linkedKod = -1;
    m_checkedEpoch = 0;
}

void TTable::requireActive() const
{
    if (!active())
        throw KorvanError(QStringLiteral("Таблица «%1» не открыта.").arg(tableName()));
}

void TTable::requireEditing() const
{
    requireActive();
    if (!editing())
        throw KorvanError(QStringLiteral("Таблица «%1» не находится в режиме редактирования.").arg(tableName()));
}

qint64 TTable::linkedMasterKod() const { return m_master ? m_master->currentKod() : 0; }

void TTable::ensureFresh() const
{
    if (!active() || editing() || m_checkedEpoch == m_store->epoch())
        return;
    if (m_master) {
        const qint64 kod = linkedMasterKod();
        if (kod != m_linkedKod) {
            m_linkedKod = kod;
            select(0);
            m_checkedEpoch = m_store->epoch();
            return;
        }
    }
    if (m_stale) {
        const qint64 keep = (m_pos >= 0 && m_pos < m_rows.size()) ? m_rows[m_pos][0].toLongLong() : 0;
        select(keep);
    }
    m_checkedEpoch = m_store->epoch();
}

void TTable::otherCursorWrote(const Row &row, bool newRow)
{
    if (!active() || m_stale)
        return;
    if (m_master && row[fieldIndexIn(*m_fieldLookup, fld::Kod0)].toLongLong() != m_linkedKod) {
        // Another master's row: it matters only if this cursor still shows it, which a row just
        // given a new key (keys are never reused) cannot be.
        if (newRow)
            return;
        const qint64 kod = row[0].toLongLong();
        if (std::none_of(m_rows.cbegin(), m_rows.cend(), [kod](const Row &r) { return r[0].toLongLong() == kod; }))
            return;
    }
    m_stale = true;
}

QString TTable::orderClause() const
{
    QStringList parts;
    if (m_index)
        for (const IndexPart &p : m_index->parts)
            parts << QLatin1Char('"') + QLatin1String(p.field) + QLatin1Char('"') +
                         (p.descending ? QStringLiteral(" DESC") : QString()) +
                         m_store->engine().nullsOrder(p.descending);
    parts << QStringLiteral("\"Kod\"");
    return parts.join(QStringLiteral(", "));
}

void TTable::select(qint64 keepKod) const
{
    m_rows.clear();
    m_versions.clear();
    m_stale = false;
    m_store->advanceEpoch();
    if (!(m_master && m_linkedKod == 0)) {
        // A filter on a whole number (a link such as Kod0='12') is left to the store, which reads
        // only those rows by its index; the check below still applies it as written.
        const std::optional<qint64> key = storeFilterKey();
        QStringList where;
        if (m_master)
            where << QStringLiteral("\"Kod0\"=?");
        if (key)
            where << QStringLiteral("\"%1\"=?").arg(fieldName(m_filter.field));
        // On a server each row comes with its version (xmin), kept beside the row: an edit is
        // written only over the version it was read from, so another user's change is never lost.
        const bool versions = m_store->onServer();
        const QString sql =
            QStringLiteral("SELECT *%1 FROM \"%2\"%3 ORDER BY %4")
                .arg(versions ? QStringLiteral(", xmin::text") : QString(), tableName(),
                     where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                     orderClause());
        if (!selectReadAhead(sql)) {
            Statement &q = m_store->prepared(sql);
            int at = 0;
            if (m_master)
                q.bind(at++, m_linkedKod);
            if (key)
                q.bind(at, *key);
            int read = 0;
            while (q.next()) {
                ++read;
                Row row = storedRow(q);
                if (versions)
                    m_versions.insert(row[0].toLongLong(), q.column(fieldCount()).toString());
                if (passesFilter(row))
                    m_rows.append(std::move(row));
            }
            m_readAhead.mostRows = std::max(m_readAhead.mostRows, read);
        }
    }
    sortByComputedOrder();
    m_pos = -1;
    if (keepKod != 0)
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i][0].toLongLong() == keepKod) {
                m_pos = i;
                m_bof = m_eof = false;
                return;
            }
    m_pos = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

// A command that walks a master's rows, such as an import adding a variant for each type, would
// wait at each row for the server to finish the writes sent ahead before it could read that
// row's details. So inside a command on a server, when the master moves on a second time and a
// read would wait so, the details of every row the master holds are read in one statement and
// kept until the table is written or the transaction ends (the engine's tableState tells), or a
// step of the command is undone.
bool TTable::selectReadAhead(const QString &sql) const
{
    // Rows read ahead cost memory, which a new process pays for as it first touches it; a read
    // of as many rows already spreads its wait over them.
    constexpr int MaxRowsAhead = 1000;
    const quint64 state = m_store->engine().tableState(tableName());
    if (!m_master || state == 0 || m_store->transactionDepth() == 0)
        return false;
    ReadAhead &ahead = m_readAhead;
    if (ahead.sql != sql || ahead.state != state) {
        ahead = {sql, state, m_linkedKod, 0, false, {}, {}};
        return false;
    }
    if (!ahead.read) {
        // Only a read that would wait for the writes sent ahead is worth reading more for: one
        // that does not is answered at once, and rows read ahead cost memory.
        if (m_linkedKod == ahead.firstKod || !m_store->engine().writesPending())
            return false;
        const QVector<Row> &masters = m_master->m_rows;
        if (qint64(std::max(ahead.mostRows, 1)) * masters.size() > MaxRowsAhead)
            return false;
        // Every master row gets its entry, rows or none; a failed read leaves none.
        QHash<qint64, QString> versions;
        QHash<qint64, QVector<Row>> rows = storedRowsOf(masters, &versions);
        for (const Row &master : masters)
            if (!rows.contains(master[0].toLongLong()))
                rows.insert(master[0].toLongLong(), {});
        ahead.rows = std::move(rows);
        ahead.versions = std::move(versions);
        ahead.read = true;
    }
    const auto found = ahead.rows.constFind(m_linkedKod);
    if (found == ahead.rows.constEnd())
        return false;
    for (const Row &row : *found) {
        m_versions.insert(row[0].toLongLong(), ahead.versions.value(row[0].toLongLong()));
        if (passesFilter(row))
            m_rows.append(row);
    }
    return true;
}

// ---- navigation -----------------------------------------------------------------------------

void TTable::beforeMove()
{
    requireActive();
    checkBrowseMode();
    for (TTable *d : std::as_const(m_details))
        if (d->active())
            d->beforeMove();
}

void TTable::setPosition(int position, bool bofFlag, bool eofFlag)
{
    const bool moved = position != m_pos;
    if (moved)
        m_store->advanceEpoch();
    m_pos = position;
    m_bof = bofFlag;
    m_eof = eofFlag;
    if (moved)
        notifyCurrent();
}

void TTable::first()
{
    beforeMove();
    ensureFresh();
    setPosition(m_rows.isEmpty() ? -1 : 0, true, m_rows.isEmpty());
}

void TTable::last()
{
    beforeMove();
    ensureFresh();
    setPosition(int(m_rows.size()) - 1, m_rows.isEmpty(), true);
    m_eof = m_rows.isEmpty() ? true : false;
}

void TTable::next()
{
    beforeMove();
    ensureFresh();
    if (m_pos + 1 < m_rows.size())
        setPosition(m_pos + 1, false, false);
    else
        m_eof = true;
}

void TTable::prior()
{
    beforeMove();
    ensureFresh();
    if (m_pos > 0)
        setPosition(m_pos - 1, false, false);
    else
        m_bof = true;
}

bool TTable::eof() const
{
    ensureFresh();
    return m_eof || m_rows.isEmpty();
}

bool TTable::bof() const
{
    ensureFresh();
    return m_bof || m_rows.isEmpty();
}

int TTable::recordCount() const
{
    if (!active())
        return 0;
    ensureFresh();
    return int(m_rows.size());
}

int TTable::recNo() const
{
    ensureFresh();
    return m_pos;
}

void TTable::moveTo(int position)
{
    beforeMove();
    ensureFresh();
    if (position < 0 || position >= m_rows.size())
        return;
    setPosition(position, false, false);
}

TTable::Bookmark TTable::bookmark() const { return Bookmark{currentKod()}; }

bool TTable::gotoBookmark(const Bookmark &bookmark)
{
    beforeMove();
    ensureFresh();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i][0].toLongLong() == bookmark.kod) {
            setPosition(i, false, false);
            return true;
        }
    return false;
}

bool TTable::locate(const QStringList &fields, const QVariantList &values, Qt::CaseSensitivity cs)
{
    if (fields.size() != values.size())
        throw KorvanError(QStringLiteral("Число полей и значений поиска не совпадает."));
    QList<int> positions;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        positions << fieldIndex(fields[i]);
        wanted << (isNullValue(values[i]) ? QVariant() : values[i]);
    }
    beforeMove();
    ensureFresh();
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (int i = 0; i < positions.size() && match; ++i) {
            const FieldDef &f = m_def->fields[size_t(positions[i])];
            const QVariant &have = m_rows[r][positions[i]];
            const QVariant &want = wanted[i];
            if (isNullValue(have) || isNullValue(want)) {
                match = isNullValue(have) && isNullValue(want);
            } else if (isNumberType(f.type)) {
                std::optional<double> w;
                if (want.typeId() == QMetaType::QString)
                    w = parseEitherDecimal(want.toString());
                else
                    w = want.toDouble();
                match = w && *w == have.toDouble();
            } else if (isTextType(f.type)) {
                match = QString::compare(have.toString(), want.toString(), cs) == 0;
            } else {
                match = compareValues(f.type, have, normalize(positions[i], want)) == 0;
            }
        }
        if (match) {
            setPosition(r, false, false);
            return true;
        }
    }
    return false;
}

// ---- display ---------------------------------------------------------------------------------

void TTable::disableControls() { ++m_disabled; }

void TTable::enableControls()
{
    if (m_disabled > 0 && --m_disabled == 0 && !controlsDisabled()) {
        m_signalsPending = false;
        notifyRows();
    }
}

bool TTable::controlsDisabled() const { return m_disabled > 0 || (m_master && m_master->controlsDisabled()); }

// Windows follow a command's result, not its steps: inside a transaction the rows and the current
// row are not signalled, and what was held back is signalled once when the outermost transaction
// ends. Changes of state are signalled as they happen: they are few, and a window may need each.
void TTable::emitIfShown(void (TTable::*signal)())
{
    const bool inCommand = signal != &TTable::stateChanged && m_store && m_store->transactionDepth() > 0;
    if (controlsDisabled() || inCommand)
        m_signalsPending = true;
    else
        (this->*signal)();
}

void TTable::flushSignals()
{
    if (!m_signalsPending || controlsDisabled())
        return;
    m_signalsPending = false;
    emit rowsChanged();
    emit currentChanged();
}

void TTable::notifyCurrent()
{
    emitIfShown(&TTable::currentChanged);
    for (TTable *d : std::as_const(m_details))
        d->notifyRows();
}

void TTable::notifyRows()
{
    emitIfShown(&TTable::rowsChanged);
    emitIfShown(&TTable::currentChanged);
    for (TTable *d : std::as_const(m_details))
        d->notifyRows();
}

// ---- fields ----------------------------------------------------------------------------------

int TTable::fieldIndex(const QString &field) const
{
    const int i = fieldIndexIn(*m_fieldLookup, field);
    if (i < 0)
        throw KorvanError(QStringLiteral("Поле «%1» не найдено в таблице «%2».").arg(field, tableName()));
    return i;
}

QString TTable::displayLabel(int position) const
{
    const char *label = fieldDef(position).label;
    return label && *label ? QString::fromUtf8(label) : fieldName(position);
}

QVariant TTable::value(int position) const
{
    if (position < 0 || position >= fieldCount())
        throw KorvanError(QStringLiteral("Нет поля с номером %1 в таблице «%2».").arg(position).arg(tableName()));
    ensureFresh();
    if (m_pos < 0 || m_pos >= m_rows.size())
        return {};
    return m_rows[m_pos][position];
}

double TTable::asFloat(int position) const
{
    const QVariant v = value(position);
    if (const double *x = heldDouble(v))
        return *x;
    return isNullValue(v) ? 0.0 : v.toDouble();
}

double TTable::asFloat(const QString &field) const { return asFloat(fieldIndex(field)); }

qint64 TTable::asInteger(const QString &field) const
{
    const QVariant v = value(field);
    return isNullValue(v) ? 0 : v.toLongLong();
}

std::optional<double> TTable::asOptional(const QString &field) const
{
    const QVariant v = value(field);
    if (const double *x = heldDouble(v))
        return *x;
    if (isNullValue(v))
        return std::nullopt;
    return v.toDouble();
}

QString TTable::asString(int position) const { return valueText(position, value(position)); }

QString TTable::valueText(int position, const QVariant &v) const
{
    if (isNullValue(v))
        return {};
    switch (fieldDef(position).type) {
    case FieldType::Float:
        return numberText(v.toDouble());
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(v.toLongLong());
    case FieldType::Date:
        return v.toDate().toString(DateFormat);
    case FieldType::Time:
        return v.toTime().toString(TimeFormat);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    default:
        return v.toString();
    }
}

bool TTable::asBoolean(const QString &field) const { return value(field).toBool(); }
QDate TTable::asDate(const QString &field) const { return value(field).toDate(); }
QTime TTable::asTime(const QString &field) const { return value(field).toTime(); }

TTable::Row TTable::currentRow() const
{
    ensureFresh();
    if (m_pos < 0 || m_pos >= m_rows.size())
        return Row(fieldCount());
    return m_rows[m_pos];
}

qint64 TTable::currentKod() const
{
    if (!active())
        return 0;
    ensureFresh();
    if (m_pos < 0 || m_pos >= m_rows.size())
        return 0;
    return m_rows[m_pos][0].toLongLong();
}

QVariant TTable::normalize(int position, const QVariant &value) const
{
    const FieldDef &f = fieldDef(position);
    if (const double *x = heldDouble(value); x && f.type == FieldType::Float) {
        if (!std::isfinite(*x))
            throw KorvanError(nonFiniteFieldMessage(tableName(), QLatin1String(f.name)));
        return value;
    }
    if (isNullValue(value))
        return {};
    const bool text = value.typeId() == QMetaType::QString;
    switch (f.type) {
    case FieldType::Float: {
        double x = 0;
        if (text) {
            if (value.toString().trimmed().isEmpty())
                return {};
            const auto parsed = parseNumber(value.toString());
            if (!parsed)
                throw KorvanError(QStringLiteral("«%1» не является числом.").arg(value.toString()));
            x = *parsed;
        } else {
            bool ok = false;
            x = value.toDouble(&ok);
            if (!ok)
                throw KorvanError(QStringLiteral("«%1» не является числом.").arg(value.toString()));
        }
        if (!std::isfinite(x))
            throw KorvanError(nonFiniteFieldMessage(tableName(), QLatin1String(f.name)));
        return x;
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        qint64 n = 0;
        if (text) {
            if (value.toString().trimmed().isEmpty())
                return {};
            n = value.toString().trimmed().toLongLong(&ok);
        } else {
            const double d = value.toDouble(&ok);
            ok = ok && std::isfinite(d) && d == std::floor(d);
            n = qint64(d);
        }
        if (!ok)
            throw KorvanError(QStringLiteral("Значение поля «%1» должно быть целым числом, а не «%2».")
                                  .arg(QLatin1String(f.name), value.toString()));
        if (n < INT32_MIN || n > INT32_MAX)
            throw KorvanError(
                QStringLiteral("Число %1 вне допустимых пределов поля «%2».").arg(n).arg(QLatin1String(f.name)));
        return n;
    }
    case FieldType::String: {
        const QString s = value.toString().left(f.size);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Memo: {
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Date: {
        QDate d = value.toDate();
        if (text) {
            d = QDate::fromString(value.toString().trimmed(), DateFormat);
            if (!d.isValid())
                d = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
        }
        if (!d.isValid())
            throw KorvanError(QStringLiteral("«%1» не является датой.").arg(value.toString()));
        return d;
    }
    case FieldType::Time: {
        QTime t = value.toTime();
        if (text)
            t = QTime::fromString(value.toString().trimmed(), TimeFormat);
        if (!t.isValid())
            throw KorvanError(QStringLiteral("«%1» не является временем.").arg(value.toString()));
        return t;
    }
    case FieldType::Boolean:
        if (text) {
            const QString s = value.toString().trimmed().toLower();
            if (s == QStringLiteral("да") || s == QLatin1String("true") || s == QLatin1String("1"))
                return true;
            if (s == QStringLiteral("нет") || s == QLatin1String("false") || s == QLatin1String("0"))
                return false;
            throw KorvanError(QStringLiteral("«%1» не является логическим значением.").arg(value.toString()));
        }
        return value.toBool();
    }
    return value;
}

void TTable::setValue(int position, const QVariant &value)
{
    requireEditing();
    if (position < 0 || position >= fieldCount())
        throw KorvanError(QStringLiteral("Нет поля с номером %1 в таблице «%2».").arg(position).arg(tableName()));
    if (fieldDef(position).type == FieldType::AutoInc)
        throw KorvanError(
            QStringLiteral("Поле «%1» таблицы «%2» заполняется автоматически.").arg(fieldName(position), tableName()));
    m_rows[m_pos][position] = normalize(position, value);
    m_modified = true;
    emitIfShown(&TTable::currentChanged);
}

void TTable::setAsString(int position, const QString &text) { setValue(position, QVariant(text)); }

void TTable::setOptional(const QString &field, const std::optional<double> &value)
{
    setValue(field, value ? QVariant(*value) : QVariant());
}

QVariant TTable::toStorage(const FieldDef &f, const QVariant &v) const
{
    if (isNullValue(v))
        return {};
    switch (f.type) {
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::Time:
        return v.toTime().toString(TimeFormat);
    case FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QVariant TTable::fromStorage(const FieldDef &f, const QVariant &v) const
{
    if (isNullValue(v))
        return {};
    switch (f.type) {
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return v.toLongLong();
    case FieldType::Date:
        return QDate::fromString(v.toString(), Qt::ISODate);
    case FieldType::Time:
        return QTime::fromString(v.toString(), TimeFormat);
    case FieldType::Boolean:
        return v.toInt() != 0;
    default:
        return v.toString();
    }
}

} // namespace korvan
