// «Правка» → «Отменить» / «Повторить» of the main window: every command that changes the open
// project, undone, gives the project's export from before it and, redone, the export from after
// it; the steps are named in the menu, more than twenty are kept, another project opened forgets
// them, and a step whose project was changed since by something else is refused.
#include "CliRun.h"
#include "MessageRecorder.h"
#include "ProjectFixture.h"

#include "core/calc/Bills.h"
#include "core/compensation/ResonanceCommands.h"
#include "core/compensation/VariantCommands.h"
#include "core/data/TDataModule1.h"
#include "core/graphs/BillCommands.h"
#include "core/graphs/GraphCommands.h"
#include "core/project/BillingCommands.h"
#include "core/project/EconomicsCommands.h"
#include "core/project/ProjectCommands.h"
#include "gui/app/ProjectUndo.h"
#include "gui/app/TMainForm.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>
#include <QtTest>

#include <functional>

using namespace korvan;
using namespace korvan::test;

namespace {

using Command = std::function<void(TDataModule1 &)>;

MonthlyBills twelveBills()
{
    MonthlyBills b;
    for (int m = 1; m <= 12; ++m)
        b.bills.months.push_back({m, 21 * 18 * 100.0, 21 * 18 * (m <= 3 ? 90.0 : 60.0), 21});
    b.industry = QStringLiteral("Отрасль");
    b.enterprise = QStringLiteral("Завод");
    b.typical = {{0, 12, 100, 100}, {12, 24, 50, 50}};
    return b;
}

VariantParams variant(const QString &number, int mode)
{
    VariantParams v;
    v.varNum = number;
    v.mode.mode = mode;
    return v;
}

// Each command of the window on the example project with one variant, by its step's name.
const QList<QPair<QString, Command>> &commands()
{
    static const QList<QPair<QString, Command>> list{
        {"ввод суточного графика",
         [](TDataModule1 &d) {
             replaceProjectGraph(d, {{0, 6, 90, 70}, {6, 18, 120, 95}, {18, 24, 60, 40}});
         }},
        {"замена графика по счетам", [](TDataModule1 &d) { applyProjectBills(d, twelveBills()); }},
        {"добавление варианта", [](TDataModule1 &d) { addVariant(d, variant("2", 2)); }},
        {"изменение варианта", [](TDataModule1 &d) { editVariant(d, variant("1", 4)); }},
        {"удаление варианта", [](TDataModule1 &d) { deleteVariant(d); }},
        {"изменение параметров проекта",
         [](TDataModule1 &d) {
             ProjectParams p = currentProjectParams(d);
             p.tarifA = QStringLiteral("1,2");
             p.yearDay = QStringLiteral("250");
             editProject(d, p);
         }},
        {"изменение тарифов",
         [](TDataModule1 &d) {
             BillingRules rules;
             rules.Tg_limit = 0.25;
             rules.Tarif_q_lead = 0.05;
             setBillingRules(d.store(), d.tblProj0->currentKod(), rules);
         }},
        {"изменение экономических параметров",
         [](TDataModule1 &d) {
             setProjectEconomics(d, {"12", "15", "2", "10"});
         }},
        {"изменение питания и гармоник",
         [](TDataModule1 &d) {
             setSupply(d, {"630", "5,5", "", "5, 7, 11"});
         }},
        {"подбор модулей",
         [](TDataModule1 &d) {
             ModeInput m;
             m.mode = 2;
             m.cosfMin = QStringLiteral("0,95");
             reselectModules(d, m, true);
         }},
    };
    return list;
}

} // namespace

class TestProjectUndo : public QObject {
    Q_OBJECT

    struct Main {
        TestData td;
        MessageRecorder rec;
        std::unique_ptr<TMainForm> form;
        Main()
        {
            createExampleProject(dm());
            addCatalogueType(dm(), "Фирма", "УКМ-70", 70, 0.005, 35000, {{25, 2}, {10, 1}, {5, 2}});
            addVariant(dm(), variant("1", 0));
            form = std::make_unique<TMainForm>(dm());
        }
        TDataModule1 &dm() { return *td.data; }
        ProjectUndo &undo() { return *form->undoSteps(); }
        QAction *action(const char *name) { return form->findChild<QAction *>(name); }
        // The project as the command-line program exports it, from the file the window writes.
        QByteArray exported()
        {
            const CliRun r = runCli(td.dir.path(), {"export", QString::number(dm().tblProj0->currentKod())});
            if (r.code != 0)
                qWarning() << r.err;
            return r.code == 0 ? r.out : QByteArray();
        }
    };

private slots:
    void undoAndRedoGiveTheExports_data()
    {
        QTest::addColumn<int>("command");
        for (int i = 0; i < commands().size(); ++i)
            QTest::newRow(qPrintable(commands()[i].first)) << i;
    }
    void undoAndRedoGiveTheExports()
    {
        QFETCH(int, command);
        const auto &[name, run] = commands()[command];
        Main m;
        const QByteArray before = m.exported();
        QVERIFY(!before.isEmpty());
        QVERIFY(!m.action("mnUndo")->isEnabled());
        m.undo().record(name, [&] { run(m.dm()); });
        QVERIFY(m.rec.errors.isEmpty());
        const QByteArray after = m.exported();
        QVERIFY(after != before);
        QCOMPARE(m.action("mnUndo")->text(), "&Отменить: " + name);
        QCOMPARE(m.action("mnUndo")->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(m.action("mnRedo")->shortcut(), QKeySequence("Ctrl+Y"));

        m.action("mnUndo")->trigger();
        QVERIFY2(m.rec.errors.isEmpty(), qPrintable(m.rec.errors.join('\n')));
        QCOMPARE(m.exported(), before);
        QCOMPARE(m.action("mnRedo")->text(), "&Повторить: " + name);
        QVERIFY(!m.action("mnUndo")->isEnabled());
        m.action("mnRedo")->trigger();
        QVERIFY(m.rec.errors.isEmpty());
        QCOMPARE(m.exported(), after);
        // And back again: a step goes both ways as often as asked.
        m.action("mnUndo")->trigger();
        QCOMPARE(m.exported(), before);
    }

    // A command that changed nothing (refused, cancelled) is no step.
    void refusedCommandIsNoStep()
    {
        Main m;
        m.undo().record("изменение тарифов", [&] {
            try {
                editVariant(m.dm(), variant("", 0));
            } catch (const std::exception &) {
            }
        });
        QVERIFY(!m.action("mnUndo")->isEnabled());
        QCOMPARE(m.undo().stack()->count(), 0);
    }

    void moreThanTwentySteps()
    {
        Main m;
        const QByteArray first = m.exported();
        for (int i = 0; i < 24; ++i)
            m.undo().record(QStringLiteral("изменение экономических параметров"), [&] {
                setProjectEconomics(m.dm(), {QString::number(5 + i), "15", "2", "10"});
            });
        QCOMPARE(m.undo().stack()->count(), 24);
        for (int i = 0; i < 24; ++i)
            m.action("mnUndo")->trigger();
        QVERIFY(m.rec.errors.isEmpty());
        QCOMPARE(m.exported(), first);
    }

    void anotherProjectForgetsTheSteps()
    {
        Main m;
        m.undo().record("удаление варианта", [&] { deleteVariant(m.dm()); });
        QVERIFY(m.action("mnUndo")->isEnabled());
        createProject(m.dm(), newProjectParams(m.dm()));
        m.undo().followProject();
        QVERIFY(!m.action("mnUndo")->isEnabled());
        QCOMPARE(m.action("mnUndo")->text(), "&Отменить");
    }

    // Changed since by what is no step (here written past the window): refused, nothing written.
    void projectChangedSinceIsRefused()
    {
        Main m;
        m.undo().record("удаление варианта", [&] { deleteVariant(m.dm()); });
        setProjectEconomics(m.dm(), {"9", "15", "2", "10"});
        const QByteArray changed = m.exported();
        m.action("mnUndo")->trigger();
        QCOMPARE(m.rec.errors.size(), 1);
        QVERIFY(m.rec.errors.first().startsWith("Проект изменен после этого шага"));
        QCOMPARE(m.exported(), changed);
        QCoreApplication::processEvents();
        QVERIFY(!m.action("mnUndo")->isEnabled());
        QVERIFY(!m.action("mnRedo")->isEnabled());
    }

    // Through the window: the menu «Правка», the variant deleted by its command and brought back.
    void windowCommandIsAStep()
    {
        Main m;
        QMenu *edit = m.form->findChild<QMenu *>("mnEditMenu");
        QVERIFY(edit);
        QCOMPARE(edit->title(), "П&равка");
        QCOMPARE(edit->actions(), (QList<QAction *>{m.action("mnUndo"), m.action("mnRedo")}));
        m.rec.answers = {true};
        m.action("mnKUDelete")->trigger();
        QCOMPARE(m.dm().tblProj2->recordCount(), 0);
        QCOMPARE(m.action("mnUndo")->text(), "&Отменить: удаление варианта");
        m.action("mnUndo")->trigger();
        QCOMPARE(m.dm().tblProj2->recordCount(), 1);
        QCOMPARE(m.dm().tblProj2->asString("TipKU"), "УКМ-70");
    }
};

QTEST_MAIN(TestProjectUndo)
#include "test_project_undo.moc"
