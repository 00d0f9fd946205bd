#include "core/graphs/GraphCommands.h"

#include "core/calc/Bills.h"
#include "core/calc/Numbers.h"
#include "core/data/BillTables.h"
#include "core/data/VariantPeriods.h"
#include "core/data/CommandScope.h"
#include "core/data/Records.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/data/ProjectResults.h"
#include "core/Messages.h"

namespace korvan {

namespace {

void replaceGraph(TDataModule1 &data, const QList<LoadPeriod> &periods, bool endBillYear)
{
    if (data.tblProj0->isEmpty())
        throw KorvanError(QStringLiteral("Нет текущего проекта."));
    TTable &p = *data.tblProj1;
    CommandScope command(data.store(), {&p});
    if (endBillYear)
        endProjectBillYear(data.store(), data.tblProj0->currentKod());
    TDataModule1::deleteAllRows(p);
    appendPeriods(p, periods);
    p.first(); // the new graph is shown from its start
    rebuildVariants(data);
    refreshProjectResults(data.store(), data.tblProj0->currentKod());
    command.commit();
}

} // namespace

void replaceProjectGraph(TDataModule1 &data, const QList<LoadPeriod> &periods) { replaceGraph(data, periods, true); }

void replaceProjectGraphByBills(TDataModule1 &data, const QList<LoadPeriod> &periods)
{
    replaceGraph(data, periods, false);
}

QList<LoadPeriod> scaledTypicalGraph(const TTable &typical, double pmax, double qmax)
{
    const QList<LoadPeriod> periods = loadPeriodsOf(typical);
    const std::vector<LoadPeriod> scaled =
        scaleTypicalGraph(std::vector<LoadPeriod>(periods.begin(), periods.end()), pmax, qmax);
    return QList<LoadPeriod>(scaled.begin(), scaled.end());
}

void rebuildVariants(TDataModule1 &data)
{
    TTable &variants = *data.tblProj2;
    const auto mark = variants.bookmark();
    Store::Transaction tx(data.store());
    for (variants.first(); !variants.eof(); variants.next()) {
        TDataModule1::deleteAllRows(*data.tblProj3);
        buildVariantPeriods(data, modeOfVariant(variants));
    }
    variants.gotoBookmark(mark);
    tx.commit();
}

} // namespace korvan
