#include "core/compensation/AnalysisEconomics.h"
#include "core/data/Fields.h"

#include "core/calc/AnalysisRules.h"
#include "core/compensation/AnalysisTable.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/project/EconomicsCommands.h"

namespace korvan {

namespace {

std::optional<double> optionalIn(const TTable::Row &row, int position)
{
    const QVariant &v = row[position];
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

StoredCandidate candidateOf(const TTable &table, const TTable::Row &row)
{
    const auto at = [&](const QString &field) { return optionalIn(row, table.fieldIndex(field)); };
    StoredCandidate c;
    c.Rejim = row[table.fieldIndex(fld::Rejim)].toString();
    c.Cosf_sr = at(fld::Cosf_sr);
    c.Cosf_min = at(fld::Cosf_min);
    c.Cosf_max = at(fld::Cosf_max);
    c.PCosf_min = at(fld::PCosf_min);
    c.PCosf_max = at(fld::PCosf_max);
    return c;
}

} // namespace

EconomicFigures candidateEconomics(Store &store, const TTable &table, const TTable::Row &row,
                                   const EconomicParams &params)
{
    Statement &q = store.prepared(QStringLiteral("SELECT \"Cena\" FROM \"sKU1.DB\" WHERE \"Kod\"=?"));
    q.bind(0, row[table.fieldIndex(fld::KodKU1)]);
    std::optional<double> price;
    if (q.next() && !q.column(0).isNull())
        price = q.column(0).toDouble();
    q.reset();
    return economicFigures(price, optionalIn(row, table.fieldIndex(fld::DSWskg)), params);
}

void installNpvOrder(TDataModule1 &data)
{
    TTable *table = data.tblSel_KU;
    Store *store = &data.store();
    const int project = table->fieldIndex(fld::Kod0);
    table->addComputedOrder(
        QLatin1String(NpvSortIndex),
        [store, table, project](const TTable::Row &row) {
            const EconomicParams params = projectEconomics(*store, row[project].toLongLong());
            return candidateEconomics(*store, *table, row, params).NPV;
        },
        true);
}

QString noNpvOptimumMessage()
{
    return QStringLiteral(
        "Нет строк с рассчитанным ЧДД, удовлетворяющих критериям по среднесуточному значению cos(f).");
}

std::optional<qint64> gotoNpvOptimum(TDataModule1 &data)
{
    ensureAnalysisRestricted(data);
    TTable &table = *data.tblSel_KU;
    const EconomicParams params = currentEconomics(data);
    std::optional<qint64> best;
    double bestNpv = 0;
    for (const TTable::Row &row : table.rows()) {
        if (failsDailyCriteria(candidateOf(table, row)))
            continue;
        const std::optional<double> npv = candidateEconomics(data.store(), table, row, params).NPV;
        // Strictly larger: on a tie the first in the current order stays.
        if (npv && (!best || *npv > bestNpv)) {
            best = row[0].toLongLong();
            bestNpv = *npv;
        }
    }
    if (best)
        table.locate(fld::Kod, *best);
    return best;
}

} // namespace korvan
