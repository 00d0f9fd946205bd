#include "core/project/BillingCommands.h"

#include "core/data/BillingTables.h"
#include "core/data/ProjectResults.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/Messages.h"

namespace korvan {

BillingRules billingRules(Store &store, qint64 projectKod) { return projectBilling(store, projectKod); }

void setBillingRules(Store &store, qint64 projectKod, const BillingRules &rules)
{
    if (const auto problem = checkBillingRules(rules))
        throw KorvanError(problem->message);
    Store::Transaction tx(store);
    Statement &q = store.prepared(QStringLiteral("SELECT 1 FROM \"project0.db\" WHERE \"Kod\"=?"));
    q.bind(0, projectKod);
    const bool exists = q.next();
    q.reset();
    if (!exists)
        throw KorvanError(QStringLiteral("Нет текущего проекта."));
    if (projectBilling(store, projectKod) == rules) {
        tx.commit();
        return;
    }
    storeProjectBilling(store, projectKod, rules);
    refreshProjectResults(store, projectKod);
    tx.commit();
}

ProjectBills projectBills(Store &store, qint64 projectKod, std::optional<qint64> variantKod)
{
    ProjectBills out;
    out.rules = projectBilling(store, projectKod);
    if (!out.rules.isSet())
        return out;
    Statement &t =
        store.prepared(QStringLiteral("SELECT \"Tarif_a\", \"Tarif_q\", \"MonthDay\" FROM \"project0.db\" WHERE "
                                      "\"Kod\"=?"));
    t.bind(0, projectKod);
    double tarifA = 0, tarifQ = 0;
    if (t.next()) {
        tarifA = t.column(0).toDouble();
        tarifQ = t.column(1).toDouble();
        out.monthDays = t.column(2).toDouble();
    }
    t.reset();
    // The energies as stored: the bill of the results is worked out from the same values.
    const auto periods = [&](const QString &sql, qint64 key) {
        Statement &q = store.prepared(sql);
        q.bind(0, key);
        std::vector<BillPeriod> day;
        while (q.next())
            day.push_back(
                {q.column(0).toDouble(), q.column(1).toDouble(), q.column(2).toDouble(), q.column(3).toDouble()});
        q.reset();
        return day;
    };
    const std::vector<BillPeriod> without = periods(QStringLiteral("SELECT \"T1\", \"T2\", \"Wa\", \"Q\" FROM "
                                                                   "\"project1.db\" WHERE \"Kod0\"=? ORDER BY \"Kod\""),
                                                    projectKod);
    std::vector<BillPeriod> with;
    if (variantKod)
        with = periods(QStringLiteral("SELECT \"T1\", \"T2\", \"Wak\", \"Q1\" FROM \"project3.DB\" WHERE \"Kod0\"=? "
                                      "ORDER BY \"Kod\""),
                       *variantKod);
    out.without = computeDayBill(without, out.rules, tarifA, tarifQ);
    if (variantKod)
        out.with = computeDayBill(with, out.rules, tarifA, tarifQ);
    if (monthOutsideSeason(out.rules) != 0) {
        out.withoutOutside = computeDayBill(without, out.rules, tarifA, tarifQ, false);
        if (variantKod)
            out.withOutside = computeDayBill(with, out.rules, tarifA, tarifQ, false);
    }
    return out;
}

} // namespace korvan
