// Billing rules and fixed parts in the store: an edit of the rules recalculates the project at
// once, refused rules write nothing, rules and fixed parts go with their project's copy and its
// deletion, and a file of the previous format gains the tables.
#include "MessageRecorder.h"
#include "ProjectFixture.h"

#include "core/calc/Numbers.h"
#include "core/compensation/VariantCommands.h"
#include "core/data/BillingTables.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "core/project/BillingCommands.h"
#include "core/project/ProjectCommands.h"

#include <QtTest>

#include <cstring>

using namespace korvan;
using namespace korvan::test;

namespace {

const BillingRules dayAndNight{{{0, 8, 0.5, {}}, {8, 24, 1.0, 0.05}}, 0.5, HourRange{6, 22}, 0.1};

// Rows of a table beside the program's own (the cursors know only those).
int rows(Store &store, const char *table)
{
    return store.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table))).toInt();
}

double total(TDataModule1 &dm, const char *field)
{
    dm.tblProj0->refresh();
    return dm.tblProj0->asFloat(QLatin1String(field));
}

} // namespace

class TestBillingCommands : public QObject {
    Q_OBJECT
private slots:
    // The example graph, 0-8 h at 100 kW and 80 kVAr, 8-24 h at 50 kW and 30 kVAr, under night and
    // day prices; reactive energy billed 6-22 h above 0,5 kVArh per kWh. Night (0-8): 800 kWh at
    // 0,5; its 6-8 h draw 160 kVArh against 100 free: 60 at 0,02. Day (8-24): 800 kWh at 1; its
    // 8-22 h draw 420 against 350 free: 70 at 0,05.
    void rulesRecalculateAtOnce()
    {
        TestData td;
        TDataModule1 &dm = *td.data;
        createExampleProject(dm);
        const qint64 kod = dm.tblProj0->currentKod();
        const double flat = total(dm, "$Ws");
        setBillingRules(*td.store, kod, dayAndNight);
        QCOMPARE(billingRules(*td.store, kod), dayAndNight);
        QCOMPARE(total(dm, "$Wa"), 1200.0);
        QCOMPARE(total(dm, "$Wq"), 4.7);
        QCOMPARE(total(dm, "$Ws_g"), R(1204.7 * 260, 2));

        // Refused: the message names the field and neither rules nor results change.
        BillingRules bad = dayAndNight;
        bad.zones[1].T1 = 9;
        try {
            setBillingRules(*td.store, kod, bad);
            QFAIL("rules with a gap were taken");
        } catch (const KorvanError &e) {
            QVERIFY2(e.message().contains("с 8 до 9 ч"), qPrintable(e.message()));
        }
        QCOMPARE(billingRules(*td.store, kod), dayAndNight);
        QCOMPARE(total(dm, "$Ws"), 1204.7);

        // No rules: the figures of before, to the bit.
        setBillingRules(*td.store, kod, {});
        QCOMPARE(rows(*td.store, BillingTable), 0);
        QCOMPARE(rows(*td.store, BillingZonesTable), 0);
        const double back = total(dm, "$Ws");
        QVERIFY(std::memcmp(&back, &flat, sizeof back) == 0);
    }

    void rulesAndFixedPartsFollowTheirProject()
    {
        TestData td;
        MessageRecorder rec;
        TDataModule1 &dm = *td.data;
        createExampleProject(dm);
        addCatalogueType(dm, "Фирма", "УКМ-70", 70, 0.005, 35000, {{25, 2}, {10, 1}, {5, 2}});
        VariantParams v;
        v.varNum = "1";
        v.qfix = "20";
        addVariant(dm, v);
        const qint64 source = dm.tblProj0->currentKod();
        setBillingRules(*td.store, source, dayAndNight);
        const qint64 copy = copyProject(dm, "Копия");
        QCOMPARE(billingRules(*td.store, copy), dayAndNight);
        QCOMPARE(rows(*td.store, VariantQfixTable), 2);
        dm.tblProj2->first();
        QCOMPARE(variantQfix(*td.store, dm.tblProj2->currentKod()), 20.0);
        deleteProject(dm);
        QCOMPARE(rows(*td.store, BillingTable), 1);
        QCOMPARE(rows(*td.store, BillingZonesTable), 2);
        QCOMPARE(rows(*td.store, VariantQfixTable), 1);
        QCOMPARE(billingRules(*td.store, source), dayAndNight);

        // A fixed part that is no sum of the smallest modules is refused with the nearest ones.
        v.varNum = "2";
        v.qfix = "15";
        try {
            addVariant(dm, v);
            QFAIL("a fixed part of 15 kVAr was taken");
        } catch (const InputError &e) {
            QCOMPARE(e.field(), int(VariantParams::Qfix));
            QVERIFY2(e.message().contains("10 и 20"), qPrintable(e.message()));
        }
    }

    // A file of the format before: the tables come with the step, and rules can be set.
    void previousFormatGainsTheTables()
    {
        TestData td;
        createExampleProject(*td.data);
        for (const char *trigger :
             {"billing.db:project", "billing_zones.db:project", "project2_qfix.db:variant", "sel_ku_qfix.db:row"})
            td.store->exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(QLatin1String(trigger)));
        for (const char *table : {BillingZonesTable, BillingTable, VariantQfixTable, CandidateQfixTable})
            td.store->exec(QStringLiteral("DROP TABLE \"%1\"").arg(QLatin1String(table)));
        // Nor the tables of the later steps: the bills' and the controller's.
        for (const char *table : {"bills.db", "billset.db", "billgraph.db"}) {
            td.store->exec(QStringLiteral("DROP TRIGGER \"%1:project\"").arg(QLatin1String(table)));
            td.store->exec(QStringLiteral("DROP TABLE \"%1\"").arg(QLatin1String(table)));
        }
        td.store->exec(QStringLiteral("DROP TRIGGER \"controller.db:variant\""));
        td.store->exec(QStringLiteral("DROP TABLE \"controller.db\""));
        td.store->exec(QStringLiteral("PRAGMA user_version=5"));
        td.reopen();
        QCOMPARE(td.store->scalar("PRAGMA user_version").toInt(), Store::SchemaVersion);
        td.data->tblProj0->first();
        setBillingRules(*td.store, td.data->tblProj0->currentKod(), dayAndNight);
        QCOMPARE(rows(*td.store, BillingZonesTable), 2);
    }
};

QTEST_GUILESS_MAIN(TestBillingCommands)
#include "test_billing_commands.moc"
