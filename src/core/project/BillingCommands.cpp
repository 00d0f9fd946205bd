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
    // The bills the results were worked out with, from the periods' unrounded energies.
    const std::optional<StoredProjectCalculation> stored = storedProjectCalculation(store, projectKod);
    if (!stored)
        return out;
    out.without = stored->calculation.bill;
    if (variantKod)
        if (const qsizetype i = stored->variantKods.indexOf(*variantKod); i >= 0)
            out.with = stored->calculation.variants[size_t(i)].bill;
    return out;
}

} // namespace korvan
