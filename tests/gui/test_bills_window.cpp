// The load graph from bills in the windows: the «Нагрузка» command, the dialog's checks and
// maxima, the graph it makes, the table of the months and the dialog's help.
#include "MessageRecorder.h"
#include "ProjectFixture.h"
#include "SaveAnswers.h"

#include "core/compensation/VariantCommands.h"
#include "core/data/Fields.h"
#include "core/data/Records.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/HelpWindow.h"
#include "gui/graphs/TBillsForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace korvan;
using namespace korvan::test;

namespace {

const QString Industry = QStringLiteral("Машиностроение");
const QString Enterprise = QStringLiteral("Механический завод, двухсменный режим");

void setCell(QTableWidget *grid, int row, int column, const QString &text) { grid->item(row, column)->setText(text); }
QString cellText(QTableWidget *grid, int row, int column) { return grid->item(row, column)->text(); }

// The dialog of a main window on the example project with one variant, opened by its command.
TBillsForm *openBills(TMainForm &form)
{
    QAction *bills = form.findChild<QAction *>("mnBillsGraf");
    if (!bills || !bills->isEnabled())
        return nullptr;
    bills->trigger();
    auto *dialog = form.findChild<TBillsForm *>("BillsForm");
    if (!dialog || !dialog->isVisible())
        return nullptr;
    dialog->findChild<QComboBox *>("CmbOtrasl")->setCurrentText(Industry);
    dialog->findChild<QComboBox *>("CmbName")->setCurrentText(Enterprise);
    return dialog;
}

} // namespace

class TestBillsWindow : public QObject {
    Q_OBJECT
private slots:
    // The command sits in «Нагрузка»; twelve bills make the graph of the largest month and the
    // year of twelve months, shown month by month when the dialog opens again.
    void twelveBillsThroughTheDialog()
    {
        TestData td;
        MessageRecorder rec;
        TDataModule1 &dm = *td.data;
        createExampleProject(dm);
        addCatalogueType(dm, "Фирма", "УКМ-70", 70, 0.005, 35000, {{25, 2}, {10, 1}, {5, 2}});
        VariantParams v;
        v.varNum = "1";
        addVariant(dm, v);
        TMainForm form(dm);
        QVERIFY(form.findChild<QMenu *>("mnLoad")->actions().contains(form.findChild<QAction *>("mnBillsGraf")));
        TBillsForm *dialog = openBills(form);
        QVERIFY(dialog);
        QTableWidget *grid = dialog->billsGrid();
        auto *yearly = dialog->findChild<QCheckBox *>("ChkYearly");
        QVERIFY(!yearly->isChecked());
        for (int m = 0; m < 12; ++m) {
            setCell(grid, m, 0, m == 0 ? "60000" : "40000");
            setCell(grid, m, 1, m == 0 ? "45000" : "30000");
        }
        // Twelve bills turn the year of bills on.
        QVERIFY(yearly->isChecked());
        dialog->findChild<QComboBox *>("CmbBasis")->setCurrentIndex(1); // the largest Wp: January
        QVERIFY(dialog->maximaLabel()->text().startsWith("Максимумы графика: Pmax = "));
        QVERIFY(!dialog->maximaLabel()->text().contains("-"));
        // The graph the user typed goes only when he says so; Нет keeps the dialog with its bills.
        dialog->findChild<QPushButton *>("btnOK")->click();
        QCOMPARE(rec.questions.size(), 1);
        QVERIFY2(rec.questions.first().contains("можно отменить"), qPrintable(rec.questions.first()));
        QVERIFY(dialog->isVisible());
        QCOMPARE(cellText(grid, 0, 0), "60000");
        rec.answers = {true};
        dialog->findChild<QPushButton *>("btnOK")->click();
        QCOMPARE(rec.errors, QStringList());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(form.findChild<QAction *>("mnUndo")->text(), "&Отменить: замена графика по счетам");

        // The graph is the typical one scaled to January's bill over the project's 21 days.
        double wp = 0;
        for (const LoadPeriod &p : loadPeriodsOf(*dm.tblProj1))
            wp += p.P * (p.T2 - p.T1);
        QVERIFY(std::abs(wp * 21 - 60000) <= 0.5 * 24 * 21);
        const double saving = dm.tblProj2->asFloat(fld::DPayWs_g);

        dialog = openBills(form);
        QVERIFY(dialog);
        QTableWidget *months = dialog->monthsGrid();
        QCOMPARE(months->rowCount(), 12);
        QCOMPARE(months->horizontalHeaderItem(3)->text(), QStringLiteral("Экономия, вар. 1"));
        QCOMPARE(months->item(0, 0)->text(), QStringLiteral("Январь"));
        QCOMPARE(months->item(0, 1)->text(), QStringLiteral("60000"));
        // The year's saving is the sum of the months'.
        double sum = 0;
        for (int r = 0; r < 12; ++r)
            sum += months->item(r, 3)->text().replace(',', '.').toDouble();
        QVERIFY(std::abs(sum - saving) < 0.006);
        QVERIFY(months->item(0, 3)->text().replace(',', '.').toDouble() >
                months->item(5, 3)->text().replace(',', '.').toDouble());
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("60000"));
        QVERIFY(yearly->isChecked());
        // Opened again on what is stored and left as it is, it closes without a question.
        SaveAnswers save;
        dialog->reject();
        QCOMPARE(save.asked, QStringList());
        QVERIFY(!dialog->isVisible());
    }

    // Refused input shows the message and puts the focus where it is to be mended.
    void refusedInput_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("yearly");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << 2 << 0 << "много" << false << "GridBills"
                                      << "Счёт 1, поле «Wp»: ошибочное значение для числового параметра.";
        QTest::newRow("days 40") << 4 << 2 << "40" << false << "GridBills"
                                 << "Счёт 1, поле «Days»: число рабочих дней должно быть целым от 1 до 31.";
        QTest::newRow("yearly with one bill")
            << 4 << 0 << "1000" << true << "ChkYearly"
            << "Поле «Yearly»: годовые итоги по счетам требуют счетов за все 12 месяцев (указано 1).";
    }
    void refusedInput()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, yearly);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        TestData td;
        MessageRecorder rec;
        createExampleProject(*td.data);
        const QList<LoadPeriod> before = loadPeriodsOf(*td.data->tblProj1);
        TMainForm form(*td.data);
        TBillsForm *dialog = openBills(form);
        QVERIFY(dialog);
        setCell(dialog->billsGrid(), row, 0, "1000");
        setCell(dialog->billsGrid(), row, 1, "500");
        setCell(dialog->billsGrid(), row, column, text);
        dialog->findChild<QCheckBox *>("ChkYearly")->setChecked(yearly);
        dialog->findChild<QPushButton *>("btnCancel")->setFocus();
        dialog->findChild<QPushButton *>("btnOK")->click();
        QCOMPARE(rec.errors, QStringList{message});
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->focusWidget()->objectName(), focus);
        if (focus == "GridBills")
            QCOMPARE(dialog->billsGrid()->currentRow(), row);
        QCOMPARE(loadPeriodsOf(*td.data->tblProj1).size(), before.size());
        // Closed with the bills typed, it asks; Нет gives them up and leaves the graph as it was.
        SaveAnswers save;
        dialog->reject();
        QCOMPARE(save.asked, QStringList{"Сохранить изменения?"});
        QVERIFY(!dialog->isVisible());
        QCOMPARE(loadPeriodsOf(*td.data->tblProj1).size(), before.size());
        QCOMPARE(rec.errors, QStringList{message});
    }

    void helpButtonOpensItsPage()
    {
        TestData td;
        MessageRecorder rec;
        createExampleProject(*td.data);
        TMainForm form(*td.data);
        TBillsForm *dialog = openBills(form);
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>("btnHelp")->click();
        QCOMPARE(HelpWindow::instance()->source(), QUrl("qrc:/help/36.html"));
        HelpWindow::instance()->close();
        SaveAnswers save;
        dialog->reject();
        QVERIFY(!dialog->isVisible());
    }
};

QTEST_MAIN(TestBillsWindow)
#include "test_bills_window.moc"
