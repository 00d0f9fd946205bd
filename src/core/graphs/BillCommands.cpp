#include "core/graphs/BillCommands.h"
#include "core/data/Fields.h"

#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/graphs/GraphCommands.h"
#include "core/Messages.h"

#include <algorithm>

namespace korvan {

std::optional<std::vector<LoadPeriod>> catalogueTypicalGraph(Store &store, const QString &industry,
                                                             const QString &enterprise)
{
    Statement &find = store.prepared(QStringLiteral(
        "SELECT e.\"Kod\" FROM \"sSutGraphic1.db\" e JOIN \"sSutGraphic0.db\" i ON i.\"Kod\" = e.\"Kod0\" "
        "WHERE i.\"Otrasl\"=? AND e.\"Name\"=? ORDER BY i.\"Kod\", e.\"Kod\""));
    find.bind(0, industry);
    find.bind(1, enterprise);
    if (!find.next()) {
        find.reset();
        return std::nullopt;
    }
    const qint64 kod = find.column(0).toLongLong();
    find.reset();
    Statement &periods = store.prepared(QStringLiteral(
        "SELECT \"T1\", \"T2\", \"P\", \"Q\" FROM \"sSutGraphic2.db\" WHERE \"Kod0\"=? ORDER BY \"Kod\""));
    periods.bind(0, kod);
    std::vector<LoadPeriod> out;
    while (periods.next())
        out.push_back({periods.column(0).toDouble(), periods.column(1).toDouble(), periods.column(2).toDouble(),
                       periods.column(3).toDouble()});
    periods.reset();
    return out;
}

QList<QPair<QString, QStringList>> typicalGraphNames(Store &store)
{
    Statement &q = store.prepared(
        QStringLiteral("SELECT i.\"Otrasl\", e.\"Name\" FROM \"sSutGraphic0.db\" i LEFT JOIN \"sSutGraphic1.db\" e "
                       "ON e.\"Kod0\" = i.\"Kod\" ORDER BY i.\"Kod\", e.\"Kod\""));
    QList<QPair<QString, QStringList>> out;
    while (q.next()) {
        const QString industry = q.column(0).toString();
        if (out.isEmpty() || out.last().first != industry)
            out.append({industry, {}});
        if (!q.column(1).isNull())
            out.last().second << q.column(1).toString();
    }
    q.reset();
    return out;
}

BillsOutcome billsOutcome(const MonthlyBills &bills)
{
    const Bill basis = basisBill(bills.bills);
    return {basis, billMaxima(basis, bills.typical)};
}

BillsOutcome applyProjectBills(TDataModule1 &data, const MonthlyBills &bills)
{
    if (data.tblProj0->isEmpty())
        throw KorvanError(QStringLiteral("Нет текущего проекта."));
    throwIf(billsProblem(bills.bills, bills.typical));
    // In month order, as they are read back: the average of the bills is then summed in the same
    // order here and in every later recalculation.
    MonthlyBills ordered = bills;
    std::stable_sort(ordered.bills.months.begin(), ordered.bills.months.end(),
                     [](const Bill &a, const Bill &b) { return a.Month < b.Month; });
    const BillsOutcome outcome = billsOutcome(ordered);
    const std::vector<LoadPeriod> graph = scaleGraphToBill(bills.typical, outcome.maxima.Pmax, outcome.maxima.Qmax);
    Store::Transaction tx(data.store());
    // The bills first: the recalculation after the new graph reads them for the year.
    storeProjectBills(data.store(), data.tblProj0->currentKod(), ordered);
    replaceProjectGraphByBills(data, QList<LoadPeriod>(graph.begin(), graph.end()));
    tx.commit();
    return outcome;
}

} // namespace korvan
