#include "core/data/RatingTables.h"
#include "core/data/Fields.h"

#include "core/data/Engine.h"
#include "core/data/ResonanceTables.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"

#include <QStringList>
#include <iterator>

namespace korvan::rating_tables {

namespace {

const QString RatingTable = QStringLiteral("sKU1_rating.db");
const QString TransformerTable = QStringLiteral("supply_transformer.db");
const QString CandidateTable = QStringLiteral("sel_ku_transformer.db");
// The figures an analysis row keeps, in column order.
const char *const CandidateColumns[] = {"dW_day",       "dW_year",        "Money_year",  "S_max_before", "S_max_after",
                                        "Released_kVA", "Released_share", "Load_before", "Load_after",   "Q0"};

std::optional<double> optionalOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Before the step that creates the tables (a migration recalculating at an earlier step) there is
// nothing to read.
bool tablesExist(Store &store) { return store.formatVersion() >= Version; }

void deleteRow(Store &store, const QString &table, qint64 kod)
{
    Statement &q = store.prepared(QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod0\" = ?").arg(table));
    q.bind(0, kod);
    q.write();
}

CapacitorRating ratingOf(Statement &q, int first)
{
    CapacitorRating r;
    r.Ucn = optionalOf(q.column(first));
    r.basis = powerBasisOfWord(q.column(first + 1).toString()).value_or(PowerBasis::Delivered);
    return r;
}

} // namespace

void create(Store &store)
{
    Engine &engine = store.engine();
    const QString integer = engine.valueType(Engine::Value::Integer), real = engine.valueType(Engine::Value::Real),
                  text = engine.valueType(Engine::Value::Text);
    store.exec(QStringLiteral("CREATE TABLE \"%1\" (\"Kod0\" %2 PRIMARY KEY, \"Ucn\" %3, \"Q_basis\" %4 NOT NULL)")
                   .arg(RatingTable, integer, real, text));
    engine.createDeleteTrigger(RatingTable + QStringLiteral(":delete"), tbl::sKU1, fld::Kod, RatingTable, fld::Kod0);
    store.exec(QStringLiteral("CREATE TABLE \"%1\" (\"Kod0\" %2 PRIMARY KEY, \"P0\" %3 NOT NULL, \"Pk\" %3 NOT NULL, "
                              "\"I0\" %3 NOT NULL, \"Metering\" %4 NOT NULL)")
                   .arg(TransformerTable, integer, real, text));
    engine.createDeleteTrigger(TransformerTable + QStringLiteral(":delete"), tbl::project0, fld::Kod, TransformerTable,
                               fld::Kod0);
    QStringList columns;
    for (const char *c : CandidateColumns)
        columns << QStringLiteral("\"%1\" %2 NOT NULL").arg(QLatin1String(c), real);
    store.exec(QStringLiteral("CREATE TABLE \"%1\" (\"Kod0\" %2 PRIMARY KEY, %3)")
                   .arg(CandidateTable, integer, columns.join(QStringLiteral(", "))));
    engine.createDeleteTrigger(CandidateTable + QStringLiteral(":delete"), tbl::sel_ku, fld::Kod, CandidateTable,
                               fld::Kod0);
}

CapacitorRating rating(Store &store, qint64 typeKod)
{
    if (!tablesExist(store))
        return {};
    Statement &q =
        store.prepared(QStringLiteral("SELECT \"Ucn\", \"Q_basis\" FROM \"%1\" WHERE \"Kod0\" = ?").arg(RatingTable));
    q.bind(0, typeKod);
    CapacitorRating r;
    if (q.next())
        r = ratingOf(q, 0);
    q.reset();
    return r;
}

QHash<qint64, CapacitorRating> ratings(Store &store)
{
    QHash<qint64, CapacitorRating> out;
    if (!tablesExist(store))
        return out;
    Statement &q = store.prepared(QStringLiteral("SELECT \"Kod0\", \"Ucn\", \"Q_basis\" FROM \"%1\"").arg(RatingTable));
    while (q.next())
        out.insert(q.column(0).toLongLong(), ratingOf(q, 1));
    return out;
}

void setRating(Store &store, qint64 typeKod, const CapacitorRating &r)
{
    if (r == CapacitorRating{}) {
        deleteRow(store, RatingTable, typeKod);
        return;
    }
    Statement &q = store.prepared(QStringLiteral("INSERT INTO \"%1\" (\"Kod0\", \"Ucn\", \"Q_basis\") VALUES (?, ?, ?) "
                                                 "ON CONFLICT (\"Kod0\") DO UPDATE SET \"Ucn\"=excluded.\"Ucn\", "
                                                 "\"Q_basis\"=excluded.\"Q_basis\"")
                                      .arg(RatingTable));
    q.bind(0, typeKod);
    q.bind(1, r.Ucn ? QVariant(*r.Ucn) : QVariant());
    q.bind(2, powerBasisWord(r.basis));
    q.write();
}

TypeRating typeRating(Store &store, qint64 typeKod)
{
    TypeRating t;
    Statement &q = store.prepared(QStringLiteral("SELECT \"Unom\" FROM \"sKU1.DB\" WHERE \"Kod\" = ?"));
    q.bind(0, typeKod);
    if (q.next())
        t.Unom = optionalOf(q.column(0));
    q.reset();
    t.detuning = resonance_tables::detuning(store, typeKod);
    t.rating = rating(store, typeKod);
    return t;
}

std::optional<TransformerData> transformer(Store &store, qint64 projectKod)
{
    if (!tablesExist(store))
        return std::nullopt;
    Statement &q =
        store.prepared(QStringLiteral("SELECT \"P0\", \"Pk\", \"I0\", \"Metering\" FROM \"%1\" WHERE \"Kod0\" = ?")
                           .arg(TransformerTable));
    q.bind(0, projectKod);
    std::optional<TransformerData> out;
    if (q.next())
        out = TransformerData{q.column(0).toDouble(), q.column(1).toDouble(), q.column(2).toDouble(),
                              meteringOfWord(q.column(3).toString()).value_or(Metering::Lv)};
    q.reset();
    return out;
}

void setTransformer(Store &store, qint64 projectKod, const std::optional<TransformerData> &t)
{
    if (!t) {
        deleteRow(store, TransformerTable, projectKod);
        return;
    }
    Statement &q = store.prepared(
        QStringLiteral("INSERT INTO \"%1\" (\"Kod0\", \"P0\", \"Pk\", \"I0\", \"Metering\") VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT (\"Kod0\") DO UPDATE SET \"P0\"=excluded.\"P0\", \"Pk\"=excluded.\"Pk\", "
                       "\"I0\"=excluded.\"I0\", \"Metering\"=excluded.\"Metering\"")
            .arg(TransformerTable));
    q.bind(0, projectKod);
    q.bind(1, t->P0);
    q.bind(2, t->Pk);
    q.bind(3, t->I0);
    q.bind(4, meteringWord(t->metering));
    q.write();
}

namespace {

double *candidateField(TransformerValues &v, int i)
{
    double *const fields[] = {&v.dW_day,       &v.dW_year,        &v.Money_year,  &v.S_max_before, &v.S_max_after,
                              &v.Released_kVA, &v.Released_share, &v.Load_before, &v.Load_after,   &v.Q0};
    return fields[i];
}

QString candidateColumnList()
{
    QStringList names;
    for (const char *c : CandidateColumns)
        names << QStringLiteral("\"%1\"").arg(QLatin1String(c));
    return names.join(QStringLiteral(", "));
}

} // namespace

std::optional<TransformerValues> candidateTransformer(Store &store, qint64 rowKod)
{
    if (!tablesExist(store))
        return std::nullopt;
    Statement &q = store.prepared(
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"Kod0\" = ?").arg(candidateColumnList(), CandidateTable));
    q.bind(0, rowKod);
    std::optional<TransformerValues> out;
    if (q.next()) {
        out.emplace();
        for (int i = 0; i < int(std::size(CandidateColumns)); ++i)
            *candidateField(*out, i) = q.column(i).toDouble();
    }
    q.reset();
    return out;
}

void setCandidateTransformer(Store &store, qint64 rowKod, const TransformerValues &values)
{
    QStringList updates;
    for (const char *c : CandidateColumns)
        updates << QStringLiteral("\"%1\"=excluded.\"%1\"").arg(QLatin1String(c));
    Statement &q = store.prepared(
        QStringLiteral("INSERT INTO \"%1\" (\"Kod0\", %2) VALUES (?%3) ON CONFLICT (\"Kod0\") DO UPDATE SET %4")
            .arg(CandidateTable, candidateColumnList(),
                 QStringLiteral(", ?").repeated(int(std::size(CandidateColumns))), updates.join(QStringLiteral(", "))));
    q.bind(0, rowKod);
    TransformerValues v = values;
    for (int i = 0; i < int(std::size(CandidateColumns)); ++i)
        q.bind(i + 1, *candidateField(v, i));
    q.write();
}

std::optional<HighVoltageMeter> highVoltageMeter(Store &store, qint64 projectKod)
{
    const auto t = transformer(store, projectKod);
    if (!t || t->metering != Metering::Hv)
        return std::nullopt;
    const auto supply = resonance_tables::supply(store, projectKod);
    if (!supply)
        return std::nullopt;
    return HighVoltageMeter{*supply, *t};
}

} // namespace korvan::rating_tables
