#include "core/data/BillTables.h"
#include "core/data/Fields.h"

#include "core/data/Engine.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"

#include <algorithm>

namespace korvan {

void createBillTables(Store &store)
{
    Engine &engine = store.engine();
    const QString real = engine.valueType(Engine::Value::Real);
    const QString integer = engine.valueType(Engine::Value::Integer);
    const QString text = engine.valueType(Engine::Value::Text);
    store.exec(QStringLiteral("CREATE TABLE \"bills.db\" (\"Kod0\" %2 NOT NULL, \"Month\" %2 NOT NULL, "
                              "\"Wp\" %1 NOT NULL, \"Wq\" %1 NOT NULL, \"Days\" %2 NOT NULL, "
                              "PRIMARY KEY (\"Kod0\", \"Month\"))")
                   .arg(real, integer));
    store.exec(QStringLiteral("CREATE TABLE \"billset.db\" (\"Kod0\" %1 PRIMARY KEY, \"Otrasl\" %2 NOT NULL, "
                              "\"Name\" %2 NOT NULL, \"Basis\" %2 NOT NULL, \"Yearly\" %1 NOT NULL)")
                   .arg(integer, text));
    store.exec(QStringLiteral("CREATE TABLE \"billgraph.db\" (\"Kod0\" %2 NOT NULL, \"N\" %2 NOT NULL, "
                              "\"T1\" %1 NOT NULL, \"T2\" %1 NOT NULL, \"P\" %1 NOT NULL, \"Q\" %1 NOT NULL, "
                              "PRIMARY KEY (\"Kod0\", \"N\"))")
                   .arg(real, integer));
    for (const char *table : {"bills.db", "billset.db", "billgraph.db"})
        engine.createDeleteTrigger(QLatin1String(table) + QStringLiteral(":project"), tbl::project0, fld::Kod,
                                   QLatin1String(table), fld::Kod0);
}

std::optional<MonthlyBills> projectMonthlyBills(Store &store, qint64 projectKod)
{
    // A migration that recalculates before the bills' step finds no bills: there are none yet.
    if (store.formatVersion() < BillTablesVersion)
        return std::nullopt;
    Statement &set = store.prepared(
        QStringLiteral("SELECT \"Otrasl\", \"Name\", \"Basis\", \"Yearly\" FROM \"billset.db\" WHERE \"Kod0\"=?"));
    set.bind(0, projectKod);
    if (!set.next()) {
        set.reset();
        return std::nullopt;
    }
    MonthlyBills out;
    out.industry = set.column(0).toString();
    out.enterprise = set.column(1).toString();
    out.bills.basis = parseBasis(set.column(2).toString()).value_or(BillBasis{});
    out.bills.yearly = set.column(3).toLongLong() != 0;
    set.reset();

    Statement &bills = store.prepared(QStringLiteral(
        "SELECT \"Month\", \"Wp\", \"Wq\", \"Days\" FROM \"bills.db\" WHERE \"Kod0\"=? ORDER BY \"Month\""));
    bills.bind(0, projectKod);
    while (bills.next())
        out.bills.months.push_back({int(bills.column(0).toLongLong()), bills.column(1).toDouble(),
                                    bills.column(2).toDouble(), double(bills.column(3).toLongLong())});
    bills.reset();

    Statement &graph = store.prepared(
        QStringLiteral("SELECT \"T1\", \"T2\", \"P\", \"Q\" FROM \"billgraph.db\" WHERE \"Kod0\"=? ORDER BY \"N\""));
    graph.bind(0, projectKod);
    while (graph.next())
        out.typical.push_back({graph.column(0).toDouble(), graph.column(1).toDouble(), graph.column(2).toDouble(),
                               graph.column(3).toDouble()});
    graph.reset();
    return out;
}

namespace {

void deleteProjectBills(Store &store, qint64 projectKod)
{
    for (const char *table : {"bills.db", "billset.db", "billgraph.db"}) {
        Statement &q = store.prepared(QStringLiteral("DELETE FROM \"%1\" WHERE \"Kod0\"=?").arg(QLatin1String(table)));
        q.bind(0, projectKod);
        q.run();
    }
}

} // namespace

void endProjectBillYear(Store &store, qint64 projectKod)
{
    Statement &off = store.prepared(QStringLiteral("UPDATE \"billset.db\" SET \"Yearly\"=0 WHERE \"Kod0\"=?"));
    off.bind(0, projectKod);
    off.run();
}

void storeProjectBills(Store &store, qint64 projectKod, const MonthlyBills &in)
{
    Store::Transaction tx(store);
    deleteProjectBills(store, projectKod);
    Statement &set = store.prepared(QStringLiteral(
        "INSERT INTO \"billset.db\" (\"Kod0\", \"Otrasl\", \"Name\", \"Basis\", \"Yearly\") VALUES (?, ?, ?, ?, ?)"));
    set.bind(0, projectKod);
    set.bind(1, in.industry);
    set.bind(2, in.enterprise);
    set.bind(3, basisText(in.bills.basis));
    set.bind(4, qint64(in.bills.yearly ? 1 : 0));
    set.run();
    Statement &bill = store.prepared(QStringLiteral(
        "INSERT INTO \"bills.db\" (\"Kod0\", \"Month\", \"Wp\", \"Wq\", \"Days\") VALUES (?, ?, ?, ?, ?)"));
    for (const Bill &b : in.bills.months) {
        bill.bind(0, projectKod);
        bill.bind(1, qint64(b.Month));
        bill.bind(2, b.Wp);
        bill.bind(3, b.Wq);
        bill.bind(4, qint64(b.Days));
        bill.run();
    }
    Statement &period = store.prepared(QStringLiteral("INSERT INTO \"billgraph.db\" (\"Kod0\", \"N\", \"T1\", \"T2\", "
                                                      "\"P\", \"Q\") VALUES (?, ?, ?, ?, ?, ?)"));
    qint64 n = 0;
    for (const LoadPeriod &p : in.typical) {
        period.bind(0, projectKod);
        period.bind(1, ++n);
        period.bind(2, p.T1);
        period.bind(3, p.T2);
        period.bind(4, p.P);
        period.bind(5, p.Q);
        period.run();
    }
    tx.commit();
}

std::optional<BillYear> billYearOf(const MonthlyBills &bills)
{
    if (!bills.bills.yearly || bills.bills.months.size() != size_t(MonthsInYear) || bills.typical.empty())
        return std::nullopt;
    BillYear year;
    year.typical = bills.typical;
    year.months = bills.bills.months;
    std::sort(year.months.begin(), year.months.end(), [](const Bill &a, const Bill &b) { return a.Month < b.Month; });
    year.basisDays = basisBill(bills.bills).Days;
    return year;
}

std::optional<BillYear> projectBillYear(Store &store, qint64 projectKod)
{
    const std::optional<MonthlyBills> bills = projectMonthlyBills(store, projectKod);
    return bills ? billYearOf(*bills) : std::nullopt;
}

} // namespace korvan
