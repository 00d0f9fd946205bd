// Every window that edits asks «Сохранить изменения?» when it is closed with changes by Esc,
// «Отмена» or its title bar: Да does what OK does, Нет closes giving the changes up, Отмена keeps
// the window open with what was typed. Without changes it closes without a question. The windows
// are opened by the main window's commands, as the user opens them.
#include "MessageRecorder.h"
#include "ProjectFixture.h"

#include "core/compensation/ResonanceCommands.h"
#include "core/compensation/VariantCommands.h"
#include "core/data/BillTables.h"
#include "core/data/TDataModule1.h"
#include "core/project/BillingCommands.h"
#include "core/project/EconomicsCommands.h"
#include "core/reports/ReportSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/reports/TParRepFm.h"
#include "gui/ui/SaveQuestion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace korvan;
using namespace korvan::test;

namespace {

struct Window {
    const char *command; // the main window's action that opens it
    const char *name;    // the dialog's object name
    const char *cancel;  // its «Отмена» button; none for a window that stores row by row
    std::function<void(QDialog *, TDataModule1 &)> change;
    std::function<QString(TDataModule1 &)> stored; // what the change would store
};

void type(QDialog *d, const char *field, const QString &text) { d->findChild<QLineEdit *>(field)->setText(text); }

const QList<Window> &windows()
{
    static const QList<Window> list{
        {"mnEdit", "ProjForm", "btnCancel", [](QDialog *d, TDataModule1 &) { type(d, "EditOwner", "Иванов"); },
         [](TDataModule1 &dm) { return dm.tblProj0->asString("ProjOwner"); }},
        {"mnEconom", "EconomForm", "btnCancel", [](QDialog *d, TDataModule1 &) { type(d, "EditRate", "17"); },
         [](TDataModule1 &dm) { return EconomicInput::of(currentEconomics(dm)).rate; }},
        {"mnSupply", "SupplyForm", "btnCancel",
         [](QDialog *d, TDataModule1 &) {
             type(d, "EditStr", "630");
             type(d, "EditUk", "5,5");
         },
         [](TDataModule1 &dm) { return currentSupplyInput(dm).str; }},
        {"mnBilling", "BillingForm", "btnCancel", [](QDialog *d, TDataModule1 &) { type(d, "EditTgLimit", "0,25"); },
         [](TDataModule1 &dm) {
             const auto limit = billingRules(dm.store(), dm.tblProj0->currentKod()).Tg_limit;
             return limit ? QString::number(*limit) : QString();
         }},
        {"mnBillsGraf", "BillsForm", "btnCancel",
         [](QDialog *d, TDataModule1 &) {
             d->findChild<QComboBox *>("CmbOtrasl")->setCurrentText("Машиностроение");
             d->findChild<QComboBox *>("CmbName")->setCurrentText("Механический завод, двухсменный режим");
             auto *grid = d->findChild<QTableWidget *>("GridBills");
             for (int month = 0; month < 12; ++month)
                 for (auto [column, text] : {std::pair{0, "30000"}, std::pair{1, "20000"}, std::pair{2, "21"}}) {
                     if (!grid->item(month, column))
                         grid->setItem(month, column, new QTableWidgetItem);
                     grid->item(month, column)->setText(QString::fromUtf8(text));
                 }
         },
         [](TDataModule1 &dm) {
             return QString::number(projectMonthlyBills(dm.store(), dm.tblProj0->currentKod()).has_value());
         }},
        {"mnKUEdit", "SelKU_Fm", "btnCancel", [](QDialog *d, TDataModule1 &) { type(d, "EditKp", "0,1"); },
         [](TDataModule1 &dm) { return dm.tblProj2->asString("Kp"); }},
        {"mnParRep", "ParRepFm", "btnDialogCancel",
         [](QDialog *d, TDataModule1 &) { static_cast<TParRepFm *>(d)->flagBox(ReportFlag(0))->click(); },
         [](TDataModule1 &dm) { return dm.TableReport->asString(reportFlagInfo(ReportFlag(0)).field); }},
        {"mnsKU", "sKUForm", nullptr,
         [](QDialog *, TDataModule1 &dm) {
             dm.tblsKU0->edit();
             dm.tblsKU0->setValue("Company", "Новая компания");
         },
         [](TDataModule1 &dm) {
             return dm.tblsKU0->editing() ? QStringLiteral("не сохранено") : dm.tblsKU0->asString("Company");
         }},
    };
    return list;
}

enum How { Esc, CancelButton, TitleBar };

} // namespace

class TestCloseQuestion : public QObject {
    Q_OBJECT

    // «Сохранить изменения?» asked, and the answers to give, first first; Нет once they run out.
    struct SaveAnswers {
        QStringList asked;
        QList<SaveAnswer> answers;
        SaveAnswers()
        {
            setSaveAnswerer([this](const QString &text) {
                asked << text;
                return answers.isEmpty() ? SaveAnswer::Discard : answers.takeFirst();
            });
        }
        ~SaveAnswers() { setSaveAnswerer({}); }
    };

    struct Main {
        TestData td;
        MessageRecorder rec;
        SaveAnswers save;
        std::unique_ptr<TMainForm> form;
        Main()
        {
            createExampleProject(dm());
            addCatalogueType(dm(), "Фирма", "УКМ-70", 70, 0.005, 35000, {{25, 2}, {10, 1}, {5, 2}});
            VariantParams v;
            v.varNum = "1";
            addVariant(dm(), v);
            form = std::make_unique<TMainForm>(dm());
            // The graph the bills replace is asked about first: yes.
            rec.answers = {true};
        }
        TDataModule1 &dm() { return *td.data; }
        QDialog *open(const Window &w)
        {
            form->findChild<QAction *>(w.command)->trigger();
            auto *d = form->findChild<QDialog *>(w.name);
            return d && d->isVisible() ? d : nullptr;
        }
    };

    static void close(QDialog *d, How how, const Window &w)
    {
        if (how == Esc)
            QTest::keyClick(d, Qt::Key_Escape);
        else if (how == CancelButton)
            d->findChild<QPushButton *>(w.cancel)->click();
        else
            d->close();
    }

private slots:
    void closingWithChanges_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("answer");
        const char *hows[] = {"Esc", "Отмена", "крестик"};
        const char *answers[] = {"Да", "Нет", "Отмена"};
        for (int w = 0; w < windows().size(); ++w)
            for (int h = Esc; h <= TitleBar; ++h) {
                if (h == CancelButton && !windows()[w].cancel)
                    continue;
                for (int a = 0; a < 3; ++a)
                    QTest::addRow("%s, %s, %s", windows()[w].name, hows[h], answers[a]) << w << h << a;
            }
    }
    void closingWithChanges()
    {
        QFETCH(int, window);
        QFETCH(int, how);
        QFETCH(int, answer);
        const Window &w = windows()[window];
        Main m;
        QDialog *d = m.open(w);
        QVERIFY(d);
        const QString before = w.stored(m.dm());
        w.change(d, m.dm());
        const SaveAnswer given[] = {SaveAnswer::Save, SaveAnswer::Discard, SaveAnswer::Cancel};
        m.save.answers = {given[answer]};
        close(d, How(how), w);
        QCOMPARE(m.save.asked, QStringList{"Сохранить изменения?"});
        QVERIFY2(m.rec.errors.isEmpty(), qPrintable(m.rec.errors.join('\n')));
        switch (given[answer]) {
        case SaveAnswer::Save:
            QVERIFY(!d->isVisible());
            QVERIFY(w.stored(m.dm()) != before);
            break;
        case SaveAnswer::Discard:
            QVERIFY(!d->isVisible());
            QCOMPARE(w.stored(m.dm()), before);
            break;
        case SaveAnswer::Cancel:
            // Still open with what was typed: closed again, it asks again.
            QVERIFY(d->isVisible());
            m.save.answers = {SaveAnswer::Discard};
            close(d, How(how), w);
            QCOMPARE(m.save.asked.size(), 2);
            QVERIFY(!d->isVisible());
            QCOMPARE(w.stored(m.dm()), before);
            break;
        }
    }

    void closingWithoutChangesAsksNothing_data()
    {
        QTest::addColumn<int>("window");
        for (int w = 0; w < windows().size(); ++w)
            QTest::newRow(windows()[w].name) << w;
    }
    void closingWithoutChangesAsksNothing()
    {
        QFETCH(int, window);
        const Window &w = windows()[window];
        Main m;
        QDialog *d = m.open(w);
        QVERIFY(d);
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(m.save.asked.isEmpty());
        QVERIFY(!d->isVisible());
    }
};

QTEST_MAIN(TestCloseQuestion)
#include "test_close_question.moc"
