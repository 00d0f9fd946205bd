#include "core/calc/Bills.h"
#include "core/calc/Numbers.h"

#include <QtTest>

using namespace korvan;

namespace {

// Four six-hour periods: Σ p·Δt / 100 = 6 · 260 / 100 = 15,6 and Σ q·Δt / 100 = 6 · 220 / 100 = 13,2.
std::vector<LoadPeriod> fourPeriods()
{
    return {{0, 6, 50, 40}, {6, 12, 100, 100}, {12, 18, 80, 60}, {18, 24, 30, 20}};
}

// One-minute periods with a smooth day, as a graph from meter data gives.
std::vector<LoadPeriod> minuteGraph()
{
    std::vector<LoadPeriod> g;
    for (int i = 0; i < 1440; ++i) {
        const double h = i / 60.0;
        g.push_back({h, (i + 1) / 60.0, 40 + 60 * std::sin(h / 24 * 3.14159265) + (i % 7), 30.0 + (i % 50)});
    }
    return g;
}

// A shop open 8-21 h, a little load at night, hourly periods.
std::vector<LoadPeriod> shopGraph()
{
    std::vector<LoadPeriod> g;
    for (int h = 0; h < 24; ++h) {
        const bool open = h >= 8 && h < 21;
        g.push_back({double(h), h + 1.0,
                     !open    ? 8.0
                     : h < 10 ? 60.0
                     : h < 19 ? 100.0
                              : 70.0,
                     !open    ? 15.0
                     : h < 10 ? 70.0
                     : h < 19 ? 100.0
                              : 80.0});
    }
    return g;
}

double dailyEnergy(const std::vector<LoadPeriod> &graph, bool active)
{
    double sum = 0;
    for (const LoadPeriod &p : graph)
        sum += (active ? p.P : p.Q) * (p.T2 - p.T1);
    return sum;
}

QList<BillText> rows(std::initializer_list<BillText> r) { return QList<BillText>(r); }

} // namespace

Q_DECLARE_METATYPE(QList<BillText>)

class TestBills : public QObject {
    Q_OBJECT
private slots:
    // Pmax = Wp / (Days · Σ p·Δt / 100): 100 000 / (22 · 15,6) and 60 000 / (22 · 13,2).
    void maximaByHand()
    {
        const BillMaxima m = billMaxima({1, 100000, 60000, 22}, fourPeriods());
        QCOMPARE(m.Pmax, 100000 / (22 * 15.6));
        QCOMPARE(m.Qmax, 60000 / (22 * 13.2));
        QCOMPARE(billMaxima({1, 0, 0, 22}, fourPeriods()).Qmax, 0.0);
        // To hundredths, each period after what the ones before lost to rounding: 291,3753 · 50 % =
        // 145,6876 → 145,69 (0,0124 kW · 6 h short); then 291,3729 → 291,37; 233,1032 → 233,10;
        // 87,4158 → 87,42. 206,6116 · 40 % = 82,6446 → 82,64.
        const std::vector<LoadPeriod> g = billGraph({1, 100000, 60000, 22}, fourPeriods());
        QCOMPARE(g[0].P, 145.69);
        QCOMPARE(g[1].P, 291.37);
        QCOMPARE(g[3].P, 87.42);
        QCOMPARE(g[0].Q, 82.64);
        QCOMPARE(g[1].T1, 6.0);
    }

    // Scaled to a bill, the graph's daily energies times the days give the bill's energies, to
    // the rounding of the powers to hundredths: what a period loses is carried into the next, so
    // the day is off by at most half a hundredth over the longest period.
    void graphReproducesTheBill_data()
    {
        QTest::addColumn<int>("graph");
        QTest::addColumn<double>("wp");
        QTest::addColumn<double>("wq");
        QTest::addColumn<double>("days");
        QTest::newRow("four periods") << 0 << 100000.0 << 60000.0 << 22.0;
        QTest::newRow("small plant") << 0 << 812.5 << 95.0 << 30.0;
        QTest::newRow("one day") << 0 << 4000.0 << 2500.0 << 1.0;
        QTest::newRow("one-minute graph") << 1 << 2500000.0 << 1300000.0 << 21.0;
        QTest::newRow("no reactive energy") << 1 << 50000.0 << 0.0 << 31.0;
        QTest::newRow("a shop, hourly") << 2 << 1500.0 << 900.0 << 30.0;
        QTest::newRow("a kiosk, one-minute graph") << 1 << 100.0 << 40.0 << 31.0;
    }
    void graphReproducesTheBill()
    {
        QFETCH(int, graph);
        QFETCH(double, wp);
        QFETCH(double, wq);
        QFETCH(double, days);
        const std::vector<LoadPeriod> typical = graph == 0 ? fourPeriods() : graph == 1 ? minuteGraph() : shopGraph();
        const std::vector<LoadPeriod> g = billGraph({3, wp, wq, days}, typical);
        QCOMPARE(g.size(), typical.size());
        double longest = 0;
        for (const LoadPeriod &p : typical)
            longest = std::max(longest, p.T2 - p.T1);
        const double bound = 0.005 * longest * days + 1e-9;
        QVERIFY2(std::abs(dailyEnergy(g, true) * days - wp) <= bound,
                 qPrintable(QString::number(dailyEnergy(g, true) * days, 'g', 12)));
        QVERIFY2(std::abs(dailyEnergy(g, false) * days - wq) <= bound,
                 qPrintable(QString::number(dailyEnergy(g, false) * days, 'g', 12)));
        for (const LoadPeriod &p : g) {
            QCOMPARE(p.P, R(p.P, 2));
            QVERIFY(p.P >= 0 && p.Q >= 0);
        }
    }

    // A shop with 1 500 kWh and 900 kVArh a month: whole kW gave it 1-2 kVAr in every hour and
    // 6,7 % less reactive energy; to hundredths each month of bills from 100 kWh up comes back
    // within 0,1 % (30 and 22 days, and the small bills at 21 and 26 days).
    void smallBillsKeepTheirEnergies_data()
    {
        QTest::addColumn<double>("wp");
        QTest::addColumn<double>("wq");
        QTest::addColumn<double>("days");
        QTest::newRow("shop, 30 days") << 1500.0 << 900.0 << 30.0;
        QTest::newRow("shop, 22 days") << 1500.0 << 900.0 << 22.0;
        QTest::newRow("100 kWh, 21 days") << 100.0 << 100.0 << 21.0;
        QTest::newRow("250 kWh, 26 days") << 250.0 << 120.0 << 26.0;
    }
    void smallBillsKeepTheirEnergies()
    {
        QFETCH(double, wp);
        QFETCH(double, wq);
        QFETCH(double, days);
        const std::vector<LoadPeriod> g = billGraph({5, wp, wq, days}, shopGraph());
        QVERIFY2(std::abs(dailyEnergy(g, true) * days - wp) <= 0.001 * wp,
                 qPrintable(QString::number(dailyEnergy(g, true) * days)));
        QVERIFY2(std::abs(dailyEnergy(g, false) * days - wq) <= 0.001 * wq,
                 qPrintable(QString::number(dailyEnergy(g, false) * days)));
        // The night keeps its small load instead of a whole kVAr or none.
        QVERIFY(g[2].Q > 0 && g[2].Q < 1);
    }

    // Where the maxima come out whole and every share is whole, nothing is lost to the rounding.
    void wholeMaximaAreExact()
    {
        // Pmax = 93 600 / (30 · 15,6) = 200, Qmax = 39 600 / (30 · 13,2) = 100.
        const std::vector<LoadPeriod> g = billGraph({1, 93600, 39600, 30}, fourPeriods());
        QCOMPARE(dailyEnergy(g, true) * 30, 93600.0);
        QCOMPARE(dailyEnergy(g, false) * 30, 39600.0);
    }

    void basis()
    {
        BillsInput in;
        in.months = {{1, 3000, 900, 20}, {2, 5000, 1000, 21}, {7, 1000, 200, 23}};
        in.basis = {BillBasis::Month, 7};
        QCOMPARE(basisBill(in).Wp, 1000.0);
        in.basis = {BillBasis::Largest, 0};
        QCOMPARE(basisBill(in).Month, 2);
        in.basis = {BillBasis::Average, 0};
        const Bill mean = basisBill(in);
        QCOMPARE(mean.Wp, 3000.0);
        QCOMPARE(mean.Wq, 700.0);
        QCOMPARE(mean.Days, 64.0 / 3);
        // The average month's daily energy is the sum of the energies over the sum of the days.
        QCOMPARE(billMaxima(mean, fourPeriods()).Pmax, 9000 / (64 * 15.6));

        QCOMPARE(parseBasis(QStringLiteral("average")), BillBasis{});
        QCOMPARE(parseBasis(QStringLiteral("max")), (BillBasis{BillBasis::Largest, 0}));
        QCOMPARE(parseBasis(QStringLiteral("12")), (BillBasis{BillBasis::Month, 12}));
        QVERIFY(!parseBasis(QStringLiteral("13")));
        QVERIFY(!parseBasis(QStringLiteral("maximum")));
        for (const BillBasis &b : {BillBasis{}, BillBasis{BillBasis::Largest, 0}, BillBasis{BillBasis::Month, 4}})
            QCOMPARE(parseBasis(basisText(b)), b);
    }

    // Text rows: the refused cell is named by its row and field, and the field index focuses it.
    void refusedRows_data()
    {
        QTest::addColumn<QList<BillText>>("input");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("month 13") << rows({{"13", "1", "1", ""}}) << 0
                                  << "Счёт 1, поле «Month»: месяц должен быть целым числом от 1 до 12.";
        QTest::newRow("month 0") << rows({{"0", "1", "1", ""}}) << 0
                                 << "Счёт 1, поле «Month»: месяц должен быть целым числом от 1 до 12.";
        QTest::newRow("month 2,5") << rows({{"2,5", "1", "1", ""}}) << 0
                                   << "Счёт 1, поле «Month»: месяц должен быть целым числом от 1 до 12.";
        QTest::newRow("month twice") << rows({{"1", "1", "1", ""}, {"2", "1", "1", ""}, {"1", "5", "1", ""}}) << 8
                                     << "Счёт 3, поле «Month»: месяц 1 уже указан в счёте 1.";
        QTest::newRow("negative Wp") << rows({{"1", "-1", "1", ""}}) << 1
                                     << "Счёт 1, поле «Wp»: активная энергия должна быть числом не меньше 0.";
        QTest::newRow("negative Wq") << rows({{"1", "1", "-0,5", ""}}) << 2
                                     << "Счёт 1, поле «Wq»: реактивная энергия должна быть числом не меньше 0.";
        QTest::newRow("Wp not a number") << rows({{"1", "1", "1", ""}, {"2", "много", "1", ""}}) << 5
                                         << "Счёт 2, поле «Wp»: ошибочное значение для числового параметра.";
        QTest::newRow("Wq empty") << rows({{"1", "1", "", ""}}) << 2 << "Счёт 1, поле «Wq»: заполнение обязательно.";
        QTest::newRow("days 0") << rows({{"1", "1", "1", "0"}}) << 3
                                << "Счёт 1, поле «Days»: число рабочих дней должно быть целым от 1 до 31.";
        QTest::newRow("days 32") << rows({{"1", "1", "1", "32"}}) << 3
                                 << "Счёт 1, поле «Days»: число рабочих дней должно быть целым от 1 до 31.";
        QTest::newRow("days 20,5") << rows({{"1", "1", "1", "20,5"}}) << 3
                                   << "Счёт 1, поле «Days»: число рабочих дней должно быть целым от 1 до 31.";
    }
    void refusedRows()
    {
        QFETCH(QList<BillText>, input);
        QFETCH(int, field);
        QFETCH(QString, message);
        try {
            parseBills(input, 22);
            QFAIL("accepted");
        } catch (const InputError &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.field(), field);
        }
    }

    void acceptedRows()
    {
        const std::vector<Bill> b = parseBills(rows({{" 12 ", "1000,5", "0", ""}, {"1", "0", "10", "31"}}), 22);
        QCOMPARE(b.size(), size_t(2));
        QCOMPARE(b[0].Month, 12);
        QCOMPARE(b[0].Wp, 1000.5);
        QCOMPARE(b[0].Days, 22.0); // the project's MonthDay
        QCOMPARE(b[1].Days, 31.0);
    }

    // The bills against each other and against the typical graph.
    void refusedSets_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("yearly");
        QTest::addColumn<int>("basisMonth");
        QTest::addColumn<int>("graph"); // 0 four periods, 1 no reactive load, 2 no active load, 3 none
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("no bill") << 0 << false << 0 << 0 << 0 << "Укажите хотя бы один счёт за электроэнергию.";
        QTest::newRow("yearly with 11") << 11 << true << 0 << 0 << 45
                                        << "Поле «Yearly»: годовые итоги по счетам требуют счетов за все 12 месяцев "
                                           "(указано 11).";
        QTest::newRow("basis without a bill") << 3 << false << 5 << 0 << 12 << "Поле «Basis»: за месяц 5 нет счёта.";
        QTest::newRow("Wq without reactive load")
            << 2 << false << 0 << 1 << 2
            << "Счёт 1, поле «Wq»: реактивная энергия больше 0, а в типовом суточном графике нет реактивной нагрузки.";
        QTest::newRow("Wp without active load")
            << 2 << false << 0 << 2 << 1
            << "Счёт 1, поле «Wp»: активная энергия больше 0, а в типовом суточном графике нет активной нагрузки.";
        QTest::newRow("no typical graph") << 1 << false << 0 << 3 << 6 << "Типовой суточный график не выбран или пуст.";
    }
    void refusedSets()
    {
        QFETCH(int, count);
        QFETCH(bool, yearly);
        QFETCH(int, basisMonth);
        QFETCH(int, graph);
        QFETCH(int, field);
        QFETCH(QString, message);
        BillsInput in;
        for (int m = 1; m <= count; ++m)
            in.months.push_back({m, 1000.0 * m, 300, 21});
        in.yearly = yearly;
        if (basisMonth)
            in.basis = {BillBasis::Month, basisMonth};
        std::vector<LoadPeriod> typical = fourPeriods();
        for (LoadPeriod &p : typical) {
            if (graph == 1)
                p.Q = 0;
            if (graph == 2)
                p.P = 0;
        }
        if (graph == 3)
            typical.clear();
        const auto problem = billsProblem(in, typical);
        QVERIFY(problem);
        QCOMPARE(problem->message, message);
        QCOMPARE(problem->field, field);
    }

    void acceptedSets()
    {
        BillsInput in;
        for (int m = 1; m <= 12; ++m)
            in.months.push_back({13 - m, 1000, 0, 21});
        in.yearly = true;
        in.basis = {BillBasis::Month, 12};
        QVERIFY(!billsProblem(in, fourPeriods()));
        // Without reactive energy a graph without reactive load will do.
        std::vector<LoadPeriod> typical = fourPeriods();
        for (LoadPeriod &p : typical)
            p.Q = 0;
        QVERIFY(!billsProblem(in, typical));
        in.months.push_back({1, 1, 1, 1});
        QCOMPARE(billsProblem(in, typical)->message, "Счетов за электроэнергию не может быть больше 12 (указано 13).");
    }
};

QTEST_GUILESS_MAIN(TestBills)
#include "test_bills.moc"
