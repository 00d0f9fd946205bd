// «Работа регулятора» in the report: written for each variant with controller settings (the
// settings, the steps, the life, the comparison with the mode and the formulas), the summary's
// column of the busiest step's closings, and nothing of either for a project without settings.
#include "core/data/ControllerTables.h"
#include "core/data/ReportFrontTables.h"
#include "core/data/TDataModule1.h"
#include "core/reports/ReportFrontPage.h"
#include "core/reports/WordApplication.h"
#include "ReportFixture.h"
#include "SavedReport.h"

#include <QtTest>

using namespace korvan;
using namespace korvan::test;
using F = ReportFlag;

class TestControllerReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    QString report(TDataModule1 &data)
    {
        setReportFlags(data, {F::ProjName, F::KUHar});
        setReportFront(data.store(), data.TableReport->currentKod(), {true, false});
        WordApplication word;
        word.setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); });
        return exportReport(data, word, m_out.path(), true);
    }

private slots:
    void sectionForVariantsWithSettings()
    {
        TestData t;
        createThreeVariantProject(*t.data);
        TTable &variants = *t.data->tblProj2;
        QVERIFY(variants.locate("VarNum", 2));
        ControllerSettings s;
        s.Delay = 30;
        s.Ck = 0.1;
        s.CT = 200;
        storeVariantController(*t.store, variants.currentKod(), s);

        const SavedReport doc(report(*t.data));
        QVERIFY(doc.ok);
        const QStringList texts = doc.paragraphTexts();
        QCOMPARE(texts.count("Работа регулятора."), 1);
        const int section = doc.find("Работа регулятора.");
        // Inside variant 2's installation, before variant 3's.
        QVERIFY(section > doc.find("Вариант компенсации - 2."));
        QVERIFY(doc.find("Вариант компенсации - 3.") > section);
        QVERIFY(doc.find("Задержка переключения Delay - 30 с; время разряда Reclose - 60 с.", section) > section);
        // 0,1 A on 200/5 A at the type's 400 V.
        QVERIFY(doc.find("Порог срабатывания Band - 2,771 кВАр (C/k 0,1 А при трансформаторе тока 200/5 А, Uном "
                         "400 В).",
                         section) > section);
        const SavedReport::Block *steps = doc.tableAfter(section);
        QVERIFY(steps);
        QCOMPARE(steps->rows[0], (QStringList{"Ступень", "Qступ, кВАр", "Включений в сутки", "Включений в год"}));
        QVERIFY(steps->rows.size() > 1);
        QVERIFY(doc.find("d = Q - Qfix - Qc - P · tg(arccos Cos_target)", section) > section);
        QVERIFY(doc.find("Band = C/k · (CT / 5) · √3 · Uном / 1000 = 0,1 · (200 / 5) · √3 · 400 / 1000 = 2,771 кВАр.",
                         section) > section);

        // The summary gains the column; variants without settings show a dash in it.
        const SavedReport::Block *summary = doc.tableAfter(doc.find("Сводка по вариантам."));
        QVERIFY(summary);
        QCOMPARE(summary->rows[0], summaryHeader(true));
        QCOMPARE(summary->rows[1].last(), QStringLiteral("—"));
        bool whole = false;
        summary->rows[2].last().toInt(&whole);
        QVERIFY2(whole, qPrintable(summary->rows[2].last()));
    }

    void nothingWithoutSettings()
    {
        TestData t;
        createThreeVariantProject(*t.data);
        const SavedReport doc(report(*t.data));
        QVERIFY(doc.ok);
        QCOMPARE(doc.find("Работа регулятора."), -1);
        const SavedReport::Block *summary = doc.tableAfter(doc.find("Сводка по вариантам."));
        QVERIFY(summary);
        QCOMPARE(summary->rows[0], summaryHeader());
    }
};

QTEST_GUILESS_MAIN(TestControllerReport)
#include "test_controller_report.moc"
