// The cursor's filter and its orders: the index it follows, computed orders, rows kept sorted as
// they are written, and the details of many master rows read at once.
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
std::optional<qint64> TTable::storeFilterKey() const
{
    if (!m_filtered || !m_filterValid || m_filter.kind != Filter::Equal)
        return std::nullopt;
    const FieldType type = m_def->fields[size_t(m_filter.field)].type;
    if (type != FieldType::Integer && type != FieldType::AutoInc)
        return std::nullopt;
    bool ok = false;
    const qint64 key = m_filter.text.toLongLong(&ok);
    if (!ok || QString::number(key) != m_filter.text)
        return std::nullopt;
    return key;
}

bool TTable::passesFilter(const Row &row) const
{
    if (!m_filtered || !m_filterValid)
        return true;
    const FieldDef &f = m_def->fields[size_t(m_filter.field)];
    const QVariant &v = row[m_filter.field];
    const Qt::CaseSensitivity cs = m_filterCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (m_filter.kind) {
    case Filter::Null:
        return isNullValue(v) || (isTextType(f.type) && v.toString().isEmpty());
    case Filter::Prefix: {
        if (isNullValue(v))
            return false;
        const QString text = isNumberType(f.type) ? numberText(v.toDouble()) : v.toString();
        return text.startsWith(m_filter.text, cs);
    }
    case Filter::Equal:
        if (isNullValue(v))
            return m_filter.text.isEmpty();
        if (isNumberType(f.type)) {
            const auto wanted = parseEitherDecimal(m_filter.text);
            return wanted && *wanted == v.toDouble();
        }
        if (f.type == FieldType::Date)
            return v.toDate().toString(DateFormat) == m_filter.text;
        return QString::compare(v.toString(), m_filter.text, cs) == 0;
    }
    return true;
}

// ---- filter and index ------------------------------------------------------------------------

void TTable::setFilter(const QString &expression)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\[?([A-Za-z_$][A-Za-z0-9_$]*)\\]?\\s*=\\s*(?:'(.*)'|(null))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    Filter parsed;
    bool valid = false;
    if (!expression.trimmed().isEmpty()) {
        const auto m = form.match(expression);
        if (!m.hasMatch())
            throw KorvanError(QStringLiteral("Неверное выражение фильтра: %1").arg(expression));
        parsed.field = fieldIndex(m.captured(1));
        if (!m.captured(3).isEmpty()) {
            parsed.kind = Filter::Null;
        } else {
            parsed.text = m.captured(2);
            if (parsed.text.endsWith(QLatin1Char('*'))) {
                parsed.kind = Filter::Prefix;
                parsed.text.chop(1);
            }
        }
        valid = true;
    }
    beforeMove();
    m_filterText = expression;
    m_filter = parsed;
    m_filterValid = valid;
    if (m_filtered) {
        select(0);
        notifyRows();
    }
}

void TTable::setFiltered(bool on)
{
    beforeMove();
    m_filtered = on;
    ensureFresh();
    select(0);
    notifyRows();
}

void TTable::setFilterCaseInsensitive(bool on)
{
    m_filterCaseInsensitive = on;
    if (m_filtered && active()) {
        beforeMove();
        select(0);
        notifyRows();
    }
}

void TTable::addComputedOrder(const QString &name, OrderKey key, bool descending)
{
    for (ComputedOrder &o : m_computedOrders)
        if (o.name == name) {
            o.key = std::move(key);
            o.descending = descending;
            return;
        }
    m_computedOrders.append({name, std::move(key), descending});
    // The list may have moved its items.
    if (m_computed)
        for (const ComputedOrder &o : std::as_const(m_computedOrders))
            if (o.name == m_indexName)
                m_computed = &o;
}

namespace {

int compareKeys(const std::optional<double> &a, const std::optional<double> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value() ? 0 : (a ? 1 : -1);
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

} // namespace

void TTable::sortByComputedOrder() const
{
    if (m_computed)
        sortComputed(m_rows);
}

void TTable::sortComputed(QVector<Row> &rows) const
{
    // Each key once: it may read other tables.
    QVector<std::pair<std::optional<double>, Row>> keyed;
    keyed.reserve(rows.size());
    for (Row &row : rows) {
        auto key = m_computed->key(row);
        keyed.append({key, std::move(row)});
    }
    const bool descending = m_computed->descending;
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
        const int c = compareKeys(a.first, b.first);
        return descending ? c > 0 : c < 0;
    });
    rows.clear();
    for (auto &k : keyed)
        rows.append(std::move(k.second));
}

QHash<qint64, QVector<TTable::Row>> TTable::rowsForEachMasterRow() const
{
    requireActive();
    if (!m_master)
        throw KorvanError(QStringLiteral("Таблица «%1» не подчинена другой.").arg(tableName()));
    QHash<qint64, QVector<Row>> out = storedRowsOf(m_master->rows(), nullptr);
    // The filter's key, when it has one, was the store's to apply; the rest of it is applied here.
    for (auto it = out.begin(); it != out.end();) {
        it->removeIf([this](const Row &row) { return !passesFilter(row); });
        it = it->isEmpty() ? out.erase(it) : std::next(it);
    }
    if (m_computed)
        for (QVector<Row> &rows : out)
            sortComputed(rows);
    return out;
}

QHash<qint64, QVector<TTable::Row>> TTable::storedRowsOf(const QVector<Row> &masters,
                                                         QHash<qint64, QString> *versions) const
{
    QHash<qint64, QVector<Row>> out;
    QStringList masterKeys;
    for (const Row &master : masters)
        masterKeys << QString::number(master[0].toLongLong());
    if (masterKeys.isEmpty())
        return out;
    // The keys are the store's own whole numbers: written into the statement as they are.
    const std::optional<qint64> key = storeFilterKey();
    const QString sql =
        QStringLiteral("SELECT *%1 FROM \"%2\" WHERE \"Kod0\" IN (%3)%4 ORDER BY %5")
            .arg(versions ? QStringLiteral(", xmin::text") : QString(), tableName(), masterKeys.join(QLatin1Char(',')),
                 key ? QStringLiteral(" AND \"%1\"=?").arg(fieldName(m_filter.field)) : QString(), orderClause());
    const std::unique_ptr<Statement> q = m_store->engine().prepareOnce(sql);
    if (key)
        q->bind(0, *key);
    const int link = fieldIndexIn(*m_fieldLookup, fld::Kod0);
    while (q->next()) {
        Row row = storedRow(*q);
        if (versions)
            versions->insert(row[0].toLongLong(), q->column(fieldCount()).toString());
        out[row[link].toLongLong()].append(std::move(row));
    }
    return out;
}

void TTable::setIndexName(const QString &name)
{
    const IndexDef *index = nullptr;
    const ComputedOrder *computed = nullptr;
    for (const ComputedOrder &o : m_computedOrders)
        if (o.name == name)
            computed = &o;
    if (!name.isEmpty() && !computed) {
        index = m_def->index(name);
        if (!index)
            throw KorvanError(QStringLiteral("Индекс «%1» не найден в таблице «%2».").arg(name, tableName()));
    }
    if (active())
        beforeMove();
    m_indexName = name;
    m_index = index;
    m_sortKeys.clear();
    if (index)
        for (const IndexPart &p : index->parts) {
            const int at = m_def->fieldIndex(QLatin1String(p.field));
            m_sortKeys.push_back({at, m_def->fields[size_t(at)].type, p.descending});
        }
    m_computed = computed;
    if (active()) {
        ensureFresh();
        select(currentKod());
        notifyRows();
    }
}

void TTable::refresh()
{
    beforeMove();
    ensureFresh();
    select(currentKod());
    notifyRows();
}

bool TTable::rowLess(const Row &a, const Row &b) const
{
    if (m_computed) {
        const int c = compareKeys(m_computed->key(a), m_computed->key(b));
        if (c != 0)
            return m_computed->descending ? c > 0 : c < 0;
    }
    for (const SortKey &k : m_sortKeys) {
        int c = compareValues(k.type, a[k.field], b[k.field]);
        if (k.descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return a[0].toLongLong() < b[0].toLongLong();
}

// The other rows are in index order (the store sorts them the same way), so the row goes after
// the last one not greater than it, found by halving: a command that adds thousands of rows to a
// sorted table makes a few comparisons per row instead of a walk over the table.
void TTable::placeSorted(int position)
{
    if ((!m_index && !m_computed) || position < 0)
        return;
    if (m_sortDeferred > 0) {
        m_rowsUnsorted = true;
        return;
    }
    Row row = m_rows.takeAt(position);
    const auto at = std::upper_bound(m_rows.cbegin(), m_rows.cend(), row,
                                     [this](const Row &a, const Row &b) { return rowLess(a, b); });
    m_pos = int(at - m_rows.cbegin());
    m_rows.insert(m_pos, std::move(row));
}

// The order placeSorted keeps, made in one sort; a computed key is taken once per row, since it
// may read other tables.
void TTable::sortDeferredRows()
{
    if (!m_rowsUnsorted)
        return;
    m_rowsUnsorted = false;
    if (!active() || (!m_index && !m_computed) || m_rows.size() < 2)
        return;
    const qint64 current = (m_pos >= 0 && m_pos < m_rows.size()) ? m_rows[m_pos][0].toLongLong() : 0;
    std::vector<std::pair<std::optional<double>, Row>> keyed;
    keyed.reserve(size_t(m_rows.size()));
    for (Row &row : m_rows) {
        auto key = m_computed ? m_computed->key(row) : std::nullopt;
        keyed.emplace_back(key, std::move(row));
    }
    std::sort(keyed.begin(), keyed.end(), [this](const auto &a, const auto &b) {
        if (m_computed) {
            const int c = compareKeys(a.first, b.first);
            if (c != 0)
                return m_computed->descending ? c > 0 : c < 0;
        }
        for (const SortKey &k : m_sortKeys) {
            int c = compareValues(k.type, a.second[k.field], b.second[k.field]);
            if (k.descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return a.second[0].toLongLong() < b.second[0].toLongLong();
    });
    m_rows.clear();
    m_rows.reserve(qsizetype(keyed.size()));
    for (auto &k : keyed)
        m_rows.append(std::move(k.second));
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i][0].toLongLong() == current)
            m_pos = i;
    m_store->advanceEpoch();
    notifyRows();
}

} // namespace korvan
