#include "MessageRecorder.h"
#include "ProjectFixture.h"
#include "ReportFixture.h"
#include "SavedReport.h"

#include "core/calc/Numbers.h"
#include "core/compensation/AnalysisCommands.h"
#include "core/compensation/VariantCommands.h"
#include "core/data/Engine.h"
#include "core/data/Fields.h"
#include "core/data/ProjectResults.h"
#include "core/data/Records.h"
#include "core/data/Statement.h"
#include "core/graphs/BillCommands.h"
#include "core/graphs/GraphCommands.h"
#include "core/project/BillingCommands.h"
#include "core/project/ProjectCommands.h"
#include "core/reports/WordApplication.h"

#include <QtTest>

using namespace korvan;
using namespace korvan::test;

namespace {

// Two twelve-hour periods at 100 % and 50 %: Σ p·Δt / 100 = Σ q·Δt / 100 = 18.
std::vector<LoadPeriod> twoHalves() { return {{0, 12, 100, 100}, {12, 24, 50, 50}}; }

// A bill whose graph has Pmax = 100 kW and the given Qmax over 21 days.
Bill billAt(int month, double qmax) { return {month, 21 * 18 * 100.0, 21 * 18 * qmax, 21}; }

// Six winter months (10 to 3) at Qmax 200 kVAr, six summer months at 80.
std::vector<Bill> winterHeavyMonths()
{
    std::vector<Bill> months;
    for (int m = 1; m <= 12; ++m)
        months.push_back(billAt(m, m <= 3 || m >= 10 ? 200 : 80));
    return months;
}

MonthlyBills twelve(const std::vector<Bill> &months, bool yearly, BillBasis basis = {})
{
    MonthlyBills b;
    b.bills.months = months;
    b.bills.basis = basis;
    b.bills.yearly = yearly;
    b.industry = QStringLiteral("Отрасль");
    b.enterprise = QStringLiteral("Завод");
    b.typical = twoHalves();
    return b;
}

// The example project with 252 working days a year (12 × 21), a type of one 50 kVAr module
// without losses at 10 000 грн, a variant of it at full compensation and Kp = 0,12, and an
// analysis row of the same.
void projectWithVariant(TDataModule1 &dm)
{
    createExampleProject(dm);
    ProjectParams p = currentProjectParams(dm);
    p.yearDay = QStringLiteral("252");
    editProject(dm, p);
    addCatalogueType(dm, "Фирма", "УК-50", 50, 0, 10000, {{50, 1}});
    VariantParams v;
    v.varNum = "1";
    addVariant(dm, v);
    addCandidate(dm, {});
}

QVariantList rowOf(Store &store, const QString &table, const QString &where)
{
    const std::unique_ptr<Statement> q =
        store.engine().prepareOnce(QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(table, where));
    QVariantList row;
    if (q->next())
        for (int i = 0; i < q->columnCount(); ++i)
            row << q->column(i);
    return row;
}

int countIn(Store &store, const QString &table)
{
    return store.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
}

QVariant valueIn(Store &store, const QString &table, const QString &field)
{
    return store.scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(field, table));
}

} // namespace

class TestBillCommands : public QObject {
    Q_OBJECT
private slots:
    // The bills replace the graph as a typical graph scaled by hand would, are kept with the
    // project, go with its copy and its deletion.
    void billsReplaceTheGraph()
    {
        TestData td;
        MessageRecorder recorder;
        recorder.answers << true;
        TDataModule1 &dm = *td.data;
        projectWithVariant(dm);
        const qint64 kod = dm.tblProj0->currentKod();
        const BillsOutcome out =
            applyProjectBills(dm, twelve({billAt(1, 60), billAt(7, 40)}, false, {BillBasis::Month, 7}));
        QCOMPARE(out.maxima.Pmax, 100.0);
        QCOMPARE(out.maxima.Qmax, 40.0);
        const QList<LoadPeriod> graph = loadPeriodsOf(*dm.tblProj1);
        QCOMPARE(graph.size(), 2);
        QCOMPARE(graph[1].P, 50.0);
        QCOMPARE(graph[1].Q, 20.0);
        // The variant was rebuilt on the new graph: 50 kVAr does not fit under 40 or 20.
        QCOMPARE(dm.tblProj3->asFloat(fld::Qku), 0.0);

        const std::optional<MonthlyBills> stored = projectMonthlyBills(*td.store, kod);
        QVERIFY(stored);
        QCOMPARE(stored->bills.months.size(), size_t(2));
        QCOMPARE(stored->bills.months[1].Wq, 21 * 18 * 40.0);
        QCOMPARE(stored->bills.basis, (BillBasis{BillBasis::Month, 7}));
        QCOMPARE(stored->enterprise, QStringLiteral("Завод"));
        QCOMPARE(stored->typical.size(), size_t(2));

        const qint64 copy = copyProject(dm, QStringLiteral("Копия"));
        QCOMPARE(projectMonthlyBills(*td.store, copy)->bills.months.size(), size_t(2));
        deleteProject(dm); // the copy is current
        QVERIFY(!projectMonthlyBills(*td.store, copy));
        QCOMPARE(countIn(*td.store, "bills.db"), 2);
        QCOMPARE(countIn(*td.store, "billgraph.db"), 2);
    }

    // A refused set writes nothing: neither the bills nor the graph.
    void refusedBillsWriteNothing()
    {
        TestData td;
        TDataModule1 &dm = *td.data;
        projectWithVariant(dm);
        const QList<LoadPeriod> before = loadPeriodsOf(*dm.tblProj1);
        const auto sameGraph = [&] {
            const QList<LoadPeriod> now = loadPeriodsOf(*dm.tblProj1);
            return now.size() == before.size() &&
                   std::equal(now.begin(), now.end(), before.begin(), [](const LoadPeriod &a, const LoadPeriod &b) {
                       return a.T1 == b.T1 && a.T2 == b.T2 && a.P == b.P && a.Q == b.Q;
                   });
        };
        MonthlyBills b = twelve({billAt(1, 60), billAt(2, 40)}, true);
        try {
            applyProjectBills(dm, b);
            QFAIL("accepted");
        } catch (const InputError &e) {
            QVERIFY(e.message().startsWith("Поле «Yearly»"));
        }
        b.bills.yearly = false;
        b.typical = {{0, 24, 100, 0}};
        QVERIFY_THROWS_EXCEPTION(InputError, applyProjectBills(dm, b));
        QCOMPARE(countIn(*td.store, "bills.db"), 0);
        QCOMPARE(countIn(*td.store, "billset.db"), 0);
        QVERIFY(sameGraph());
    }

    // Twelve equal bills of 21 days give the year of one day times 252, and the months of the
    // monthly columns are the same too. The day's sums are unrounded: its year is rounded once,
    // the bills' year adds twelve months each rounded as a bill is, within 12 · 0,005 of it.
    void twelveEqualBillsGiveTheDayYear()
    {
        TestData td;
        TDataModule1 &dm = *td.data;
        projectWithVariant(dm);
        std::vector<Bill> months;
        for (int m = 1; m <= 12; ++m)
            months.push_back({m, 41234.5, 30077.3, 21});
        applyProjectBills(dm, twelve(months, false));
        const QVariantList project = rowOf(*td.store, "project0.db", "1=1");
        const QVariantList variant = rowOf(*td.store, "project2.db", "1=1");
        const QVariantList candidate = rowOf(*td.store, "sel_ku.DB", "1=1");
        QVERIFY(valueIn(*td.store, "project2.db", "D$Ws_g").toDouble() > 0);
        applyProjectBills(dm, twelve(months, true));
        const auto same = [](const QVariantList &got, const QVariantList &day) {
            QCOMPARE(got.size(), day.size());
            for (qsizetype i = 0; i < got.size(); ++i) {
                if (got[i].typeId() == QMetaType::Double && day[i].typeId() == QMetaType::Double)
                    QVERIFY2(
                        std::abs(got[i].toDouble() - day[i].toDouble()) <= 0.06 + 1e-9,
                        qPrintable(QStringLiteral("%1: %2, %3").arg(i).arg(got[i].toDouble()).arg(day[i].toDouble())));
                else
                    QCOMPARE(got[i], day[i]);
            }
        };
        same(rowOf(*td.store, "project0.db", "1=1"), project);
        same(rowOf(*td.store, "project2.db", "1=1"), variant);
        same(rowOf(*td.store, "sel_ku.DB", "1=1"), candidate);
    }

    // Six winter months at Qmax 200 kVAr and six summer months at 80, Pmax 100 kW, 21 days each.
    // The 50 kVAr module is on all day in winter and only in the first half of the day in summer.
    // Worked by hand (I = R(S / √3 / 0,38, 2), Wak = R(Wa - 0,12 · Wa · (I0² - I1²) / I0², 2)):
    //  winter 0-12 h: P 100, Q 200 → 150; I 339,74 → 273,91; Wak 1149,6; 906 → 857,96 грн
    //  winter 12-24 h: P 50, Q 100 → 50; I 169,86 → 107,43; Wak 556,8; 453 → 410,11 грн
    //  a winter month: 21 · 1359 - 21 · 1268,07 = 28 539 - 26 629,47 = 1909,53 грн
    //  summer 0-12 h: P 100, Q 80 → 30; I 194,57 → 158,62; Wak 1151,7; 877,2 → 830,67 грн
    //  summer 12-24 h: P 50, Q 40, nothing switched on: 438,6 грн either way
    //  a summer month: 21 · 1315,8 - 21 · 1269,27 = 27 631,8 - 26 654,67 = 977,13 грн
    //  the year: 6 · 1909,53 + 6 · 977,13 = 17 319,96 грн, payback 10 000 / 17 319,96 = 0,58.
    // The day's sums add the periods before rounding: the months save 1909,37 and 977,18 грн,
    // the year 17 319,3 грн.
    // The average month (Qmax 140 kVAr, the module on all day) saves 95,3 грн a day of rounded
    // periods, 95,3027 of unrounded ones: 252 · 95,3027 = 24 016,28 грн a year, payback 0,42.
    void winterHeavyYear()
    {
        TestData td;
        TDataModule1 &dm = *td.data;
        projectWithVariant(dm);
        const std::vector<Bill> months = winterHeavyMonths();
        applyProjectBills(dm, twelve(months, false));
        QCOMPARE(valueIn(*td.store, "project2.db", "D$Ws_g").toDouble(), 24016.28);
        QCOMPARE(valueIn(*td.store, "project2.db", "Srok").toDouble(), 0.42);

        applyProjectBills(dm, twelve(months, true));
        QCOMPARE(valueIn(*td.store, "project2.db", "D$Ws_g").toDouble(), 17319.3);
        QCOMPARE(valueIn(*td.store, "project2.db", "Srok").toDouble(), 0.58);
        QCOMPARE(valueIn(*td.store, "sel_ku.DB", "DSWskg").toDouble(), 17319.3);
        // The monthly columns are the basis month's, the average: 21 · 95,3027.
        QCOMPARE(valueIn(*td.store, "project2.db", "D$Ws_m").toDouble(), 2001.36);
        // The yearly payment without compensation is the sum of the months', whose energies are
        // those of the bills: 6 · 28 539 + 6 · 27 631,8.
        QCOMPARE(valueIn(*td.store, "project0.db", "$Ws_g").toDouble(), 337024.8);
        QCOMPARE(valueIn(*td.store, "project0.db", "Wq_g").toDouble(), 6 * 21 * 3600.0 + 6 * 21 * 1440.0);

        // Another graph in place of the bills' one ends their year: the year is that graph's day
        // times YearDay (here the graph of the average bill), and the bills stay, their option off.
        const BillsOutcome average = billsOutcome(twelve(months, false));
        const std::vector<LoadPeriod> graph = scaleTypicalGraph(twoHalves(), average.maxima.Pmax, average.maxima.Qmax);
        replaceProjectGraph(dm, QList<LoadPeriod>(graph.begin(), graph.end()));
        QCOMPARE(valueIn(*td.store, "project2.db", "D$Ws_g").toDouble(), 24016.28);
        const std::optional<MonthlyBills> kept = projectMonthlyBills(*td.store, dm.tblProj0->currentKod());
        QVERIFY(kept);
        QCOMPARE(kept->bills.months.size(), size_t(12));
        QVERIFY(!kept->bills.yearly);

        // Off again: one day times YearDay.
        applyProjectBills(dm, twelve(months, true));
        QCOMPARE(valueIn(*td.store, "project2.db", "D$Ws_g").toDouble(), 17319.3);
        applyProjectBills(dm, twelve(months, false));
        QCOMPARE(valueIn(*td.store, "project2.db", "D$Ws_g").toDouble(), 24016.28);
    }

    // Under billing rules each month's day is paid as the rules bill it: with reactive energy free
    // up to 10 kvarh a kWh no month pays for it, so the year pays none, and the saving of the
    // year, the sum of the months', is the active energy's alone.
    void billingRulesPayEachMonth()
    {
        TestData td;
        TDataModule1 &dm = *td.data;
        projectWithVariant(dm);
        BillingRules free;
        free.Tg_limit = 10;
        setBillingRules(*td.store, dm.tblProj0->currentKod(), free);
        applyProjectBills(dm, twelve(winterHeavyMonths(), true));
        QCOMPARE(valueIn(*td.store, "project0.db", "$Wq_g").toDouble(), 0.0);
        const BillMonthTable table = projectBillMonths(*td.store, dm.tblProj0->currentKod());
        QCOMPARE(table.months.size(), size_t(12));
        double pay = 0, saving = 0;
        for (const BillMonth &m : table.months) {
            QCOMPARE(m.project.PayWq_m, 0.0);
            pay += m.project.PayWs_m;
            saving += *m.variants[0]->DPayWs_m;
        }
        QCOMPARE(valueIn(*td.store, "project0.db", "$Ws_g").toDouble(), R(pay, 2));
        const double year = valueIn(*td.store, "project2.db", "D$Ws_g").toDouble();
        QCOMPARE(year, R(saving, 2));
        // Without the rules the reactive energy's saving was in it too (17 319,96).
        QVERIFY(year > 0 && year < 17319.96);
    }

    // The report shows the months with each variant's saving, and its yearly calculation is the
    // sum of the months: 6 · 28 539 + 6 · 27 631,8 without compensation.
    void reportShowsTheMonths()
    {
        TestData td;
        TDataModule1 &dm = *td.data;
        projectWithVariant(dm);
        const std::vector<Bill> months = winterHeavyMonths();
        applyProjectBills(dm, twelve(months, true));
        QTemporaryDir out;
        WordApplication word;
        const SavedReport report(exportReport(dm, word, out.path(), true));
        QVERIFY(report.ok);
        const SavedReport::Block *table = nullptr;
        for (const SavedReport::Block *t : report.tables())
            if (!t->rows.isEmpty() && t->rows[0].value(0) == "Месяц")
                table = t;
        QVERIFY(table);
        QCOMPARE(table->rows.size(), 13);
        QCOMPARE(table->rows[0].value(3), QStringLiteral("Экономия, грн, вариант 1"));
        QCOMPARE(table->rows[1], (QStringList{"Январь", "37800", "75600", "1909,37"}));
        QCOMPARE(table->rows[6], (QStringList{"Июнь", "37800", "30240", "977,18"}));
        const int line = report.find(QStringLiteral("$Wsг = 28539 + 28539 + 28539 + 27631,8"));
        QVERIFY(line >= 0);
        QVERIFY(report.body[line].text.contains("= 337024,8 грн."));
        // The formulas say where the yearly values come from.
        QVERIFY(report.find(QStringLiteral("Годовые итоги по счетам: каждое годовое значение")) >= 0);
    }
};

QTEST_GUILESS_MAIN(TestBillCommands)
#include "test_bill_commands.moc"
