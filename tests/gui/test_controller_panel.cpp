// The «Регулятор» tab of the installation selection dialog: the variant's stored settings in its
// fields, the steps, the summary and the chart of a run, refused settings named by their field,
// and the settings going with the variant through the commands the dialog's OK runs.
#include "MessageRecorder.h"
#include "ProjectFixture.h"

#include "core/compensation/VariantCommands.h"
#include "core/data/ControllerTables.h"
#include "core/data/TDataModule1.h"
#include "core/InputProblem.h"
#include "gui/compensation/ControllerPanel.h"
#include "gui/widgets/NumericEdit.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace korvan;
using namespace korvan::test;

class TestControllerPanel : public QObject {
    Q_OBJECT

    // The worked example with the 25+25+10+5+5 kVAr installation at full compensation.
    static void prepare(TDataModule1 &dm, const ControllerSettings &controller = {})
    {
        createExampleProject(dm);
        addCatalogueType(dm, "Фирма", "УКМ-70", 70, 0.005, 35000, {{25, 2}, {10, 1}, {5, 2}});
        VariantParams v;
        v.varNum = "1";
        v.controller = controller;
        addVariant(dm, v);
    }

    static NumericEdit *edit(ControllerPanel &p, const char *name) { return p.findChild<NumericEdit *>(name); }

private slots:
    void showsTheStoredVariant()
    {
        TestData td;
        MessageRecorder rec;
        TDataModule1 &dm = *td.data;
        ControllerSettings s;
        s.Delay = 30;
        s.Cos_target = 1;
        prepare(dm, s);
        const qint64 variant = dm.tblProj2->currentKod();
        QCOMPARE(variantController(*td.store, variant), s);

        ControllerPanel panel(*td.store);
        panel.setVariant(variant);
        QCOMPARE(edit(panel, "EditDelay")->text(), QStringLiteral("30"));
        QCOMPARE(edit(panel, "EditCosTarget")->text(), QStringLiteral("1"));
        QCOMPARE(edit(panel, "EditBand")->text(), QString());
        // The default threshold shown in its empty field: 0,65 of the smallest step.
        QCOMPARE(edit(panel, "EditBand")->placeholderText(), QStringLiteral("3,25"));
        // Each morning the controller closes 25, 25, 10 and 5 kVAr against 80 and opens 25, 10 and 5
        // against 30 at 8 h: the first 25 closes once a day.
        QTableWidget *steps = panel.stepsGrid();
        QCOMPARE(steps->rowCount(), 5);
        QCOMPARE(steps->item(0, 1)->text(), QStringLiteral("25"));
        QCOMPARE(steps->item(4, 1)->text(), QStringLiteral("5"));
        QVERIFY2(panel.summary()->text().contains("исчерпается через"), qPrintable(panel.summary()->text()));
        QCOMPARE(panel.chartView()->chart()->series().size(), 2);
        QVERIFY(rec.errors.isEmpty());

        // A threshold by C/k for a 200/5 A transformer, shown both ways.
        edit(panel, "EditCk")->setText("0,1");
        edit(panel, "EditCT")->setText("200");
        auto *threshold = panel.findChild<QLabel *>("lblThreshold");
        QVERIFY2(threshold->text().contains("2,771 квар = C/k 0,1 А при трансформаторе тока 200/5 А"),
                 qPrintable(threshold->text()));

        // A cos(f) below 0,7 is refused naming the field, and the last result stays.
        edit(panel, "EditCosTarget")->setText("0,5");
        panel.runButton()->click();
        QCOMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors[0].contains("\"Cos_target\" (0,5)"), qPrintable(rec.errors[0]));
        QCOMPARE(steps->rowCount(), 5);

        // A variant being added has no periods yet: nothing to run.
        panel.setVariant(0);
        QVERIFY(!panel.runButton()->isEnabled());
        QCOMPARE(steps->rowCount(), 0);
        QCOMPARE(edit(panel, "EditDelay")->text(), QString());
    }

    // What the dialog's OK runs: the settings are checked against the chosen installation, stored
    // with the variant, and replaced (or removed) by an edit.
    void settingsGoWithTheVariant()
    {
        TestData td;
        MessageRecorder rec;
        TDataModule1 &dm = *td.data;
        prepare(dm);
        const qint64 variant = dm.tblProj2->currentKod();
        QVERIFY(!variantController(*td.store, variant).isSet());

        VariantParams v;
        v.varNum = "1";
        v.controller.Band = 71; // above the 70 kVAr of the installation
        const std::optional<InputProblem> p = checkVariantParams(dm, v, false);
        QVERIFY(p);
        QCOMPARE(p->field, VariantParams::Controller + 1);
        QVERIFY2(p->message.contains("(70 квар)"), qPrintable(p->message));

        v.controller.Band = 8;
        v.controller.Reclose = 300;
        editVariant(dm, v);
        QCOMPARE(variantController(*td.store, variant), v.controller);
        ControllerPanel panel(*td.store);
        panel.setVariant(variant);
        QCOMPARE(edit(panel, "EditReclose")->text(), QStringLiteral("300"));
        QVERIFY2(rec.errors.isEmpty(), qPrintable(rec.errors.join('\n')));
        ControllerSettings typed;
        QVERIFY(!panel.settings(typed));
        QCOMPARE(typed, v.controller);

        v.controller = {};
        editVariant(dm, v);
        QVERIFY(!variantController(*td.store, variant).isSet());
        QCOMPARE(td.store->scalar(QStringLiteral("SELECT count(*) FROM \"controller.db\"")).toInt(), 0);
    }
};

QTEST_MAIN(TestControllerPanel)
#include "test_controller_panel.moc"
