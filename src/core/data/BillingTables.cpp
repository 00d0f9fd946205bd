#include "core/data/BillingTables.h"
#include "core/data/Fields.h"

#include "core/data/AnalysisInputs.h"
#include "core/data/Engine.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"

namespace korvan {

namespace {

QVariant nullable(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }

std::optional<double> optionalOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

} // namespace

void createBillingTables(Store &store)
{
    Engine &engine = store.engine();
    const QString real = engine.valueType(Engine::Value::Real);
    const QString integer = engine.valueType(Engine::Value::Integer);
    store.exec(QStringLiteral("CREATE TABLE \"billing.db\" (\"Kod0\" %2 PRIMARY KEY, \"Tg_limit\" %1, "
                              "\"Tg_T1\" %1, \"Tg_T2\" %1, \"Tarif_q_lead\" %1)")
                   .arg(real, integer));
    engine.createDeleteTrigger(QStringLiteral("billing.db:project"), tbl::project0, fld::Kod,
                               QStringLiteral("billing.db"), fld::Kod0);
    store.exec(QStringLiteral("CREATE TABLE \"billing_zones.db\" (\"Kod0\" %2 NOT NULL, \"N\" %2 NOT NULL, "
                              "\"T1\" %1 NOT NULL, \"T2\" %1 NOT NULL, \"Tarif_a\" %1 NOT NULL, \"Tarif_q\" %1, "
                              "PRIMARY KEY (\"Kod0\", \"N\"))")
                   .arg(real, integer));
    engine.createDeleteTrigger(QStringLiteral("billing_zones.db:project"), tbl::project0, fld::Kod,
                               QStringLiteral("billing_zones.db"), fld::Kod0);
    store.exec(QStringLiteral("CREATE TABLE \"project2_qfix.db\" (\"Kod0\" %2 PRIMARY KEY, \"Qfix\" %1 NOT NULL)")
                   .arg(real, integer));
    engine.createDeleteTrigger(QStringLiteral("project2_qfix.db:variant"), tbl::project2, fld::Kod,
                               QStringLiteral("project2_qfix.db"), fld::Kod0);
    store.exec(QStringLiteral("CREATE TABLE \"sel_ku_qfix.db\" (\"Kod0\" %2 PRIMARY KEY, \"Qfix\" %1 NOT NULL)")
                   .arg(real, integer));
    engine.createDeleteTrigger(QStringLiteral("sel_ku_qfix.db:row"), tbl::sel_ku, fld::Kod,
                               QStringLiteral("sel_ku_qfix.db"), fld::Kod0);
}

BillingRules projectBilling(Store &store, qint64 projectKod)
{
    BillingRules rules;
    if (store.formatVersion() < BillingTablesVersion)
        return rules;
    Statement &q = store.prepared(QStringLiteral(
        "SELECT \"Tg_limit\", \"Tg_T1\", \"Tg_T2\", \"Tarif_q_lead\" FROM \"billing.db\" WHERE \"Kod0\"=?"));
    q.bind(0, projectKod);
    const bool found = q.next();
    if (found) {
        rules.Tg_limit = optionalOf(q.column(0));
        if (!q.column(1).isNull() && !q.column(2).isNull())
            rules.Tg_hours = HourRange{q.column(1).toDouble(), q.column(2).toDouble()};
        rules.Tarif_q_lead = optionalOf(q.column(3));
    }
    q.reset();
    if (!found)
        return rules;
    Statement &z = store.prepared(QStringLiteral("SELECT \"T1\", \"T2\", \"Tarif_a\", \"Tarif_q\" FROM "
                                                 "\"billing_zones.db\" WHERE \"Kod0\"=? ORDER BY \"N\""));
    z.bind(0, projectKod);
    while (z.next())
        rules.zones.push_back(
            {z.column(0).toDouble(), z.column(1).toDouble(), z.column(2).toDouble(), optionalOf(z.column(3))});
    z.reset();
    return rules;
}

void storeProjectBilling(Store &store, qint64 projectKod, const BillingRules &rules)
{
    Store::Transaction tx(store);
    for (const char *table : {BillingZonesTable, BillingTable}) {
        Statement &d = store.prepared(QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod0\"=?").arg(QLatin1String(table)));
        d.bind(0, projectKod);
        d.run();
    }
    if (rules.isSet()) {
        Statement &q = store.prepared(QStringLiteral("INSERT INTO \"billing.db\" (\"Kod0\", \"Tg_limit\", \"Tg_T1\", "
                                                     "\"Tg_T2\", \"Tarif_q_lead\") VALUES (?, ?, ?, ?, ?)"));
        q.bind(0, projectKod);
        q.bind(1, nullable(rules.Tg_limit));
        q.bind(2, rules.Tg_hours ? QVariant(rules.Tg_hours->T1) : QVariant());
        q.bind(3, rules.Tg_hours ? QVariant(rules.Tg_hours->T2) : QVariant());
        q.bind(4, nullable(rules.Tarif_q_lead));
        q.run();
        Statement &z = store.prepared(QStringLiteral("INSERT INTO \"billing_zones.db\" (\"Kod0\", \"N\", \"T1\", "
                                                     "\"T2\", \"Tarif_a\", \"Tarif_q\") VALUES (?, ?, ?, ?, ?, ?)"));
        int n = 0;
        for (const BillingZone &zone : rules.zones) {
            z.bind(0, projectKod);
            z.bind(1, ++n);
            z.bind(2, zone.T1);
            z.bind(3, zone.T2);
            z.bind(4, zone.Tarif_a);
            z.bind(5, nullable(zone.Tarif_q));
            z.run();
        }
    }
    tx.commit();
}

QHash<qint64, double> variantQfixes(Store &store, qint64 projectKod)
{
    QHash<qint64, double> out;
    if (store.formatVersion() < BillingTablesVersion)
        return out;
    Statement &q = store.prepared(QStringLiteral("SELECT q.\"Kod0\", q.\"Qfix\" FROM \"project2_qfix.db\" q JOIN "
                                                 "\"project2.db\" v ON v.\"Kod\" = q.\"Kod0\" WHERE v.\"Kod0\" = ?"));
    q.bind(0, projectKod);
    while (q.next())
        out.insert(q.column(0).toLongLong(), q.column(1).toDouble());
    q.reset();
    return out;
}

double variantQfix(Store &store, qint64 variantKod)
{
    if (store.formatVersion() < BillingTablesVersion)
        return 0;
    Statement &q = store.prepared(QStringLiteral("SELECT \"Qfix\" FROM \"project2_qfix.db\" WHERE \"Kod0\"=?"));
    q.bind(0, variantKod);
    const double qfix = q.next() ? q.column(0).toDouble() : 0.0;
    q.reset();
    return qfix;
}

namespace {

void storeQfix(Store &store, const char *table, qint64 kod, double qfix)
{
    if (qfix == 0.0) {
        Statement &d = store.prepared(QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod0\"=?").arg(QLatin1String(table)));
        d.bind(0, kod);
        d.run();
        return;
    }
    Statement &q = store.prepared(QStringLiteral("INSERT INTO \"%1\" (\"Kod0\", \"Qfix\") VALUES (?, ?) "
                                                 "ON CONFLICT (\"Kod0\") DO UPDATE SET \"Qfix\"=excluded.\"Qfix\"")
                                      .arg(QLatin1String(table)));
    q.bind(0, kod);
    q.bind(1, qfix);
    q.run();
}

} // namespace

void storeVariantQfix(Store &store, qint64 variantKod, double qfix)
{
    storeQfix(store, VariantQfixTable, variantKod, qfix);
}

void setCandidateQfix(Store &store, qint64 rowKod, double qfix) { storeQfix(store, CandidateQfixTable, rowKod, qfix); }

QHash<qint64, double> candidateQfixes(Store &store, qint64 projectKod)
{
    if (store.formatVersion() < BillingTablesVersion)
        return {};
    return analysisRowValues(store, QLatin1String(CandidateQfixTable), QStringLiteral("Qfix"), projectKod);
}

} // namespace korvan
