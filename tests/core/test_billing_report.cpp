// The report under billing rules: «Оплата по зонам суток» after the installation characteristic
// with the rules, the zone table both ways and each zone's calculation with its numbers; the
// period money lines name their share instead of a flat price. Nothing of it without rules.
#include "MessageRecorder.h"
#include "ReportFixture.h"
#include "SavedReport.h"

#include "core/data/TDataModule1.h"
#include "core/project/BillingCommands.h"
#include "core/reports/WordApplication.h"

#include <QtTest>

using namespace korvan;
using namespace korvan::test;
using F = ReportFlag;

class TestBillingReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    SavedReport run(TDataModule1 &data)
    {
        WordApplication word;
        return SavedReport(exportReport(data, word, m_out.path(), false));
    }

private slots:
    // The example graph (0-8 h: 100 kW, 80 kVAr; 8-24 h: 50 kW, 30 kVAr) under a night at 0,5 and
    // a day at 1 with 0,03 for reactive energy, 0,5 kVArh free per kWh. Night: 640 - 400 = 240
    // billed at the project's 0,02: 400 + 4,8 = 404,8. Day: 480 - 400 = 80 at 0,03: 800 + 2,4.
    void zoneSectionWithItsNumbers()
    {
        TestData t;
        MessageRecorder rec;
        createThreeVariantProject(*t.data);
        setReportFlags(*t.data, {F::KUHar, F::SutGr, F::SutGrScore});
        SavedReport flat = run(*t.data);
        QVERIFY(flat.ok);
        QCOMPARE(flat.find("Оплата по зонам суток."), -1);

        setBillingRules(*t.store, t.data->tblProj0->currentKod(),
                        {{{{}, 0.5, {}, {{0, 8}}}, {{}, 1.0, 0.03, {{8, 24}}}}, 0.5, std::nullopt, std::nullopt, {}});
        const SavedReport doc = run(*t.data);
        QVERIFY(doc.ok);
        const int at = doc.find("Оплата по зонам суток.");
        QVERIFY(at > doc.find("Характеристика конденсаторной установки."));
        QVERIFY(doc.find("Зона 0-8 ч: тариф на активную электроэнергию - 0,5 грн/кВтч, на реактивную - 0,02", at) > at);
        const SavedReport::Block *table = doc.tableAfter(at);
        QVERIFY(table);
        QCOMPARE(table->rows.first().mid(0, 3), (QStringList{"Зона, ч", "Расчет", "Wp, кВтч"}));
        QCOMPARE(table->rows[1],
                 (QStringList{"0-8", "без компенсации", "800", "640", "240", "0", "400", "4,8", "404,8"}));
        QCOMPARE(table->rows[2][1], QStringLiteral("с компенсацией"));
        QVERIFY(doc.find("Зона 0-8 ч: Wqb = max(0; 640 - 0,5 · 800) = 240 кВАрч;", at) > at);
        QVERIFY(doc.find("$W = 800 · 0,5 + 240 · 0,02 + 0 · 0 = 404,8 грн.", at) > at);
        QVERIFY(doc.find("Оплата за сутки $Ws = 1207,2 грн.", at) > at);
        // A period's money is its share, not a flat price times its energy.
        QVERIFY(doc.find("$Wp = 400 грн (доля оплаты за сутки по зонам суток).") > 0);
        QCOMPARE(doc.find("$Wp = 800 * 0,715"), -1);
    }
};

QTEST_MAIN(TestBillingReport)
#include "test_billing_report.moc"
