// Billing rules in the windows: the «Тарифы» dialog's checks and what it reads, the menu commands,
// the «по зонам» note of the project dialog, the «По зонам» table and the fixed part of a variant.
#include "MessageRecorder.h"
#include "ProjectFixture.h"

#include "core/compensation/VariantCommands.h"
#include "core/data/BillingTables.h"
#include "core/project/BillingCommands.h"
#include "gui/app/TMainForm.h"
#include "gui/widgets/CursorGrid.h"
#include "gui/widgets/CursorModel.h"
#include "gui/compensation/TSelKU_Fm.h"
#include "gui/project/TBillingForm.h"
#include "gui/project/TProjForm.h"
#include "gui/project/TZoneBillForm.h"
#include "gui/widgets/NumericEdit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace korvan;
using namespace korvan::test;

class TestBillingWindows : public QObject {
    Q_OBJECT

    // Zone rows "Name intervals Tarif_a Tarif_q" (empty texts for empty fields), then Tg_limit,
    // the two hours, the price of fed-back energy and the months.
    static void fill(TBillingForm &f, const QList<QStringList> &zones, const QStringList &rest)
    {
        for (int r = 0; r < TBillingForm::ZoneRows; ++r)
            for (int c = 0; c < TBillingForm::ZoneColumns; ++c)
                f.zoneField(r, c)->setText(r < zones.size() ? zones[r].value(c) : QString());
        const char *names[] = {"EditTgLimit", "EditTgFrom", "EditTgTo", "EditTarifQLead", "EditTgMonths"};
        for (int i = 0; i < 5; ++i)
            f.findChild<QLineEdit *>(names[i])->setText(rest.value(i));
    }

private slots:
    void dialogRefusesNamingTheField_data()
    {
        QTest::addColumn<QList<QStringList>>("zones");
        QTest::addColumn<QStringList>("rest");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        const QList<QStringList> day{{"", "0-7", "0,5", ""}, {"", "7-23", "1,2", "0,4"}, {"", "23-24", "0,5", ""}};
        // The zone that starts after the gap takes the focus.
        QTest::newRow("gap") << QList<QStringList>{{"", "0-7", "0,5", ""}, {"", "8-24", "1", ""}} << QStringList{}
                             << "EditZoneIntervals_2"
                             << "время с 7 до 8 ч не входит ни в одну зону";
        QTest::newRow("row without a price")
            << QList<QStringList>{{"", "0-24", "", ""}} << QStringList{} << "EditZoneTarifA_1"
            << "Заполните поле \"Tarif_a\" зоны 1";
        QTest::newRow("name without intervals")
            << QList<QStringList>{{"Пик", "", "1,5", ""}} << QStringList{} << "EditZoneIntervals_1"
            << "Заполните поле \"intervals\" зоны 1";
        QTest::newRow("intervals unreadable")
            << QList<QStringList>{{"Пик", "7-10 и 17-21", "1,5", ""}} << QStringList{} << "EditZoneIntervals_1"
            << "например \"7-10, 17-21\"";
        QTest::newRow("repeated name") << QList<QStringList>{{"Пик", "7-10, 17-21", "1,5", ""},
                                                             {"Пик", "21-7", "0,5", ""},
                                                             {"Полупик", "10-17", "1", ""}}
                                       << QStringList{} << "EditZoneName_2"
                                       << "Название зоны «Пик» повторяется";
        // The empty middle row is no row: the third row is the second zone given.
        QTest::newRow("price of the second zone given")
            << QList<QStringList>{{"", "0-7", "0,5", ""}, {}, {"", "7-24", "0", ""}} << QStringList{}
            << "EditZoneTarifA_3"
            << "\"Tarif_a\" зоны 2 должно быть больше 0";
        QTest::newRow("Tg_limit") << day << QStringList{"12"} << "EditTgLimit"
                                  << "\"Tg_limit\"";
        QTest::newRow("one hour of two") << day << QStringList{"0,3", "7", ""} << "EditTgTo"
                                         << "оба поля";
        QTest::newRow("hours reversed") << day << QStringList{"0,3", "23", "7"} << "EditTgFrom"
                                        << "Начало поля \"Tg_hours\" (23)";
        QTest::newRow("month 13") << day << QStringList{"0,3", "", "", "", "11-13"} << "EditTgMonths"
                                  << "\"Tg_months\"";
        QTest::newRow("month twice") << day << QStringList{"0,3", "", "", "", "11-3, 12"} << "EditTgMonths"
                                     << "Месяц 12 указан в поле \"Tg_months\"";
        QTest::newRow("valid") << day << QStringList{"0,3", "7", "23", "0,1", "11-3"} << ""
                               << "";
    }
    void dialogRefusesNamingTheField()
    {
        QFETCH(QList<QStringList>, zones);
        QFETCH(QStringList, rest);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        MessageRecorder rec;
        TBillingForm f;
        f.setRules({});
        f.show();
        fill(f, zones, rest);
        f.findChild<QPushButton *>("btnCancel")->setFocus();
        f.findChild<QPushButton *>("btnOK")->click();
        if (message.isEmpty()) {
            QVERIFY(rec.errors.isEmpty());
            QCOMPARE(f.result(), int(QDialog::Accepted));
            const BillingRules rules = f.rules();
            QCOMPARE(rules.zones.size(), size_t(3));
            QCOMPARE(rules.zones[1], (BillingZone{{}, 1.2, 0.4, {{7, 23}}}));
            QCOMPARE(rules.Tg_months, (std::vector<int>{11, 12, 1, 2, 3}));
            QCOMPARE(rules.Tg_limit, std::optional(0.3));
            QCOMPARE(rules.Tg_hours, std::optional(HourRange{7, 23}));
            QCOMPARE(rules.Tarif_q_lead, std::optional(0.1));
            return;
        }
        QCOMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors.first().contains(message), qPrintable(rec.errors.first()));
        QVERIFY(f.isVisible());
        QCOMPARE(f.focusWidget()->objectName(), focus);
    }

    void dialogShowsTheRulesAndClears()
    {
        MessageRecorder rec;
        TBillingForm f;
        f.setRules({{{QStringLiteral("Ночь"), 0.5, {}, {{23, 7}}}, {{}, 1.25, 0.3, {{7, 10}, {17, 23}}}},
                    0.25,
                    HourRange{6, 22.5},
                    {},
                    {1, 2, 11, 12}});
        QCOMPARE(f.zoneField(0, TBillingForm::Name)->text(), QStringLiteral("Ночь"));
        QCOMPARE(f.zoneField(0, TBillingForm::Intervals)->text(), QStringLiteral("23-7"));
        QCOMPARE(f.zoneField(1, TBillingForm::Intervals)->text(), QStringLiteral("7-10, 17-23"));
        QCOMPARE(f.zoneField(1, TBillingForm::TarifA)->text(), QStringLiteral("1,25"));
        QCOMPARE(f.zoneField(0, TBillingForm::TarifQ)->text(), QString());
        QCOMPARE(f.zoneField(2, TBillingForm::Intervals)->text(), QString());
        QCOMPARE(f.findChild<NumericEdit *>("EditTgTo")->text(), QStringLiteral("22,5"));
        QCOMPARE(f.findChild<QLineEdit *>("EditTgMonths")->text(), QStringLiteral("11-2"));
        f.show();
        rec.answers = {false};
        f.findChild<QPushButton *>("btnClear")->click();
        QCOMPARE(f.zoneField(0, TBillingForm::Intervals)->text(), QStringLiteral("23-7"));
        rec.answers = {true};
        f.findChild<QPushButton *>("btnClear")->click();
        QCOMPARE(f.zoneField(0, TBillingForm::Intervals)->text(), QString());
        QCOMPARE(f.findChild<QLineEdit *>("EditTgMonths")->text(), QString());
        f.findChild<QPushButton *>("btnOK")->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.rules().isSet());
    }

    // The menu commands, the project dialog's note and the zone table of the current variant; a
    // fixed part typed in the selection dialog reaches the variant.
    void mainWindowCommands()
    {
        TestData td;
        MessageRecorder rec;
        TDataModule1 &dm = *td.data;
        createExampleProject(dm);
        addCatalogueType(dm, "Фирма", "УКМ-70", 70, 0.005, 35000, {{25, 2}, {10, 1}, {5, 2}});
        VariantParams v;
        v.varNum = "1";
        v.qfix = "10";
        addVariant(dm, v);
        QCOMPARE(variantQfix(*td.store, dm.tblProj2->currentKod()), 10.0);
        TMainForm form(dm);
        // The variant grid shows the fixed part beside the mode; a variant without one shows none.
        CursorModel *variants = form.findChild<CursorGrid *>("DBGrid2")->cursorModel();
        int qfix = 0;
        while (qfix < variants->columnCount() && variants->headerData(qfix, Qt::Horizontal) != "Qfix, кВАр")
            ++qfix;
        QCOMPARE(variants->index(0, qfix).data().toString(), QStringLiteral("10"));
        v.varNum = "2";
        v.qfix = "0";
        addVariant(dm, v);
        QCOMPARE(variants->rowCount(), 2);
        QCOMPARE(variants->index(1, qfix).data().toString(), QString());
        QCOMPARE(variants->index(0, qfix).data().toString(), QStringLiteral("10"));
        QMenu *project = form.findChild<QMenu *>("mnProject");
        for (const char *name : {"mnBilling", "mnZoneBill"}) {
            QAction *a = form.findChild<QAction *>(name);
            QVERIFY(a && project->actions().contains(a) && a->isEnabled());
        }

        form.findChild<QAction *>("mnZoneBill")->trigger();
        QTableWidget *grid = form.zoneBillForm()->grid();
        QCOMPARE(grid->rowCount(), 0);

        setBillingRules(*td.store, dm.tblProj0->currentKod(),
                        {{{QStringLiteral("Ночь"), 0.5, {}, {{0, 8}}}, {QStringLiteral("День"), 1.0, {}, {{8, 24}}}},
                         0.5,
                         std::nullopt,
                         std::nullopt,
                         {11, 12, 1, 2, 3}});
        form.findChild<QAction *>("mnZoneBill")->trigger();
        // Two zones without and with compensation, then the day both ways; with the season the day
        // outside it and a month in it and out of it, both ways.
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Ночь: 0-8"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("без компенсации"));
        // 0-8 h: 800 kWh, 640 kVArh drawn, 640 - 0,5 * 800 = 240 billed at 0,02.
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("800"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("640"));
        QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("240"));
        QCOMPARE(grid->item(0, 8)->text(), QStringLiteral("404,8"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("с компенсацией"));
        QCOMPARE(grid->item(4, 0)->text(), QStringLiteral("сутки"));
        QCOMPARE(grid->item(6, 0)->text(), QStringLiteral("сутки вне месяцев 11-3"));
        // Outside the season no reactive energy is billed: the day's 800 + 800 kWh alone.
        QCOMPARE(grid->item(6, 4)->text(), QStringLiteral("0"));
        QCOMPARE(grid->item(6, 8)->text(), QStringLiteral("1200"));
        QCOMPARE(grid->item(8, 0)->text(), QStringLiteral("месяц из 11-3"));
        QCOMPARE(grid->item(10, 0)->text(), QStringLiteral("месяц вне 11-3"));
        QCOMPARE(grid->item(10, 8)->text(), QStringLiteral("25200"));

        form.findChild<QAction *>("mnEdit")->trigger();
        auto *note = form.findChild<TProjForm *>()->findChild<QLabel *>("LabelTarifZones");
        QVERIFY(note && note->isVisibleTo(note->window()));
        form.findChild<TProjForm *>()->reject();
    }
};

QTEST_MAIN(TestBillingWindows)
#include "test_billing_windows.moc"
