#include "core/data/CommandScope.h"
#include "core/data/Fields.h"
#include "core/project/ProjectCommands.h"

#include "core/data/ProjectRowsCopy.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"

#include <QDateTime>
#include <memory>

namespace korvan {

namespace {

// Appends a copy of the source's current row, every field from the third on; the key is the
// store's and, in a detail, Kod0 comes from the link to the copied master.
void copyRecord(const TTable &source, TTable &target)
{
    target.append();
    for (int i = 2; i < source.fieldCount(); ++i)
        target.setValue(source.fieldName(i), source.value(i));
    target.post();
}

// The same from a row read beforehand.
void copyRow(const TTable::Row &source, TTable &target)
{
    target.append();
    for (int i = 2; i < source.size(); ++i)
        target.setValue(i, source[i]);
    target.post();
}

} // namespace

qint64 copyProject(TDataModule1 &data, const QString &name, const Progress &progress)
{
    TTable &project = *data.tblProj0;
    if (project.isEmpty())
        throw KorvanError(QStringLiteral("Нет текущего проекта."));
    Store &store = data.store();

    // A second set of cursors, linked like the shared ones and without their hooks: the copy
    // keeps every stored value as it is.
    auto open = [&](const QString &table, TTable *master) {
        auto t = std::make_unique<TTable>(store, table);
        t->setMaster(master);
        t->open();
        return t;
    };
    auto proj0 = open(tbl::project0, nullptr);
    auto proj1 = open(tbl::project1, proj0.get());
    auto proj2 = open(tbl::project2, proj0.get());
    auto proj5 = open(tbl::project5, proj2.get());
    auto proj3 = open(tbl::project3, proj2.get());
    auto proj4 = open(tbl::project4, proj3.get());

    TTable &periods = *data.tblProj1, &variants = *data.tblProj2, &modules = *data.tblProj5;
    TTable &compensated = *data.tblProj3, &switched = *data.tblProj4;
    const qint64 sourceKod = project.currentKod();

    CommandScope command(store, {proj4.get(), proj3.get(), proj5.get(), proj2.get(), proj1.get(), proj0.get()});
    // The shared cursor saw the copy's rows being written: undone, it reads the store again.
    command.afterRollback([&] {
        project.refresh();
        project.locate(fld::Kod, sourceKod);
    });
    copyRecord(project, *proj0);
    const int maximum = periods.recordCount() + variants.recordCount();
    int step = 0;
    if (progress)
        progress(0, maximum);
    for (periods.first(); !periods.eof(); periods.next()) {
        copyRecord(periods, *proj1);
        if (progress)
            progress(++step, maximum);
    }
    // The keys the copied variants and their periods got: the rows beside them follow these.
    CopiedKeys keys;
    QHash<qint64, qint64> &variantKeys = keys[tbl::project2];
    QHash<qint64, qint64> &periodKeys = keys[tbl::project3];
    for (variants.first(); !variants.eof(); variants.next()) {
        copyRecord(variants, *proj2);
        variantKeys.insert(variants.currentKod(), proj2->currentKod());
        for (modules.first(); !modules.eof(); modules.next())
            copyRecord(modules, *proj5);
        // The switched modules of all the variant's periods at once: on a server, reading them
        // period by period cost a round trip each.
        const QHash<qint64, QVector<TTable::Row>> switchedOf = switched.rowsForEachMasterRow();
        for (compensated.first(); !compensated.eof(); compensated.next()) {
            copyRecord(compensated, *proj3);
            periodKeys.insert(compensated.currentKod(), proj3->currentKod());
            for (const TTable::Row &row : switchedOf.value(compensated.currentKod()))
                copyRow(row, *proj4);
        }
        if (progress)
            progress(++step, maximum);
    }
    const QDateTime now = QDateTime::currentDateTime();
    proj0->edit();
    proj0->setValue(fld::Name, name);
    proj0->setValue(fld::ProjDate, now.date());
    proj0->setValue(fld::ProjTime, QTime(now.time().hour(), now.time().minute(), now.time().second()));
    proj0->post();
    const qint64 copyKod = proj0->currentKod();
    // Everything else that follows the project as the table registry lists it: its supply,
    // economics, billing rules and bills, its variants' Qfix and resonance check, its analysis
    // rows with their inputs and results.
    keys[tbl::project0].insert(sourceKod, copyKod);
    copyProjectRows(store, keys);
    command.commit();
    project.refresh();
    project.locate(fld::Kod, copyKod);
    return copyKod;
}

} // namespace korvan
