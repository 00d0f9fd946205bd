#include "core/calc/HourlySums.h"

#include <QtTest>

using namespace korvan;

namespace {

const TariffInput tariff{2.5, 0.04, 21, 260};
const VariantInput variant{0.005, 0.12, 10000.0, std::nullopt};

// Minutes from `from` to `to` (hours), k / 60 as a meter file gives them, at P and Q of the
// function of the minute.
std::vector<LoadPeriod> minutes(int from, int to, double (*P)(int), double (*Q)(int))
{
    std::vector<LoadPeriod> out;
    for (int m = from * 60; m < to * 60; ++m)
        out.push_back({m / 60.0, (m + 1) / 60.0, P(m), Q(m)});
    return out;
}

} // namespace

class TestHourlySums : public QObject {
    Q_OBJECT
private slots:
    void readByTheHour_data()
    {
        QTest::addColumn<QList<double>>("bounds"); // T1 of each period, then the last T2
        QTest::addColumn<bool>("byHour");
        QTest::newRow("hours") << QList<double>{0, 1, 2, 3} << false;
        QTest::newRow("two hours and longer") << QList<double>{0, 2, 8, 24} << false;
        QTest::newRow("quarter hours") << QList<double>{0, 0.25, 0.5, 0.75, 1} << true;
        QTest::newRow("an hour, then quarters") << QList<double>{0, 1, 1.25, 1.5, 1.75, 2} << true;
        // 24 minutes: 0,8 - 1,2 runs over 1:00, so no hour is a sum of its own periods.
        QTest::newRow("24 minutes") << QList<double>{0, 0.4, 0.8, 1.2, 1.6, 2} << false;
        QTest::newRow("minutes to six decimals") << QList<double>{1.2, 1.216667, 1.233333, 1.25} << true;
    }
    void readByTheHour()
    {
        QFETCH(QList<double>, bounds);
        QFETCH(bool, byHour);
        std::vector<LoadPeriod> periods;
        for (qsizetype i = 0; i + 1 < bounds.size(); ++i)
            periods.push_back({bounds[i], bounds[i + 1], 100, 50});
        QCOMPARE(korvan::readByTheHour(periods), byHour);
    }

    // Two hours of minutes: each hour's energies are the sums of its minutes before rounding,
    // its powers their averages, and each minute's rounding does not add up.
    void hoursOfMinutes()
    {
        const auto P = [](int m) { return m % 60 < 30 ? 100.0 : 200.3; };
        const auto Q = [](int m) { return m < 60 ? 70.0 : 40.0; };
        const std::vector<LoadPeriod> graph = minutes(0, 2, P, Q);
        std::vector<PeriodValues> values;
        for (const LoadPeriod &p : graph)
            values.push_back(computePeriod(p, tariff));
        const std::vector<LoadHour> hours = loadHours(graph, values);
        QCOMPARE(hours.size(), size_t(2));
        QCOMPARE(hours[1].span.first, size_t(60));
        QCOMPARE(hours[1].span.count, size_t(60));
        QCOMPARE(hours[1].span.T1, 1.0);
        QVERIFY(qFuzzyCompare(hours[1].span.T2, 2.0));
        // (100 + 200,3) / 2 over the hour: 150,15 kWh; 30 minutes of 200,3 kW are 3,338333 each,
        // whose stored 3,34 would add up to 150,2.
        QCOMPARE(hours[0].values.Wa, 150.15);
        QVERIFY(std::abs(hours[0].P - 150.15) < 1e-9);
        QCOMPARE(hours[0].values.Wq, 70.0);
        QCOMPARE(hours[1].values.Wq, 40.0);
        QVERIFY(std::abs(hours[0].values.PayWa - 150.15 * 2.5) <= 0.005 + 1e-9);
        QCOMPARE(hours[0].values.S, apparentPower(150.15, 70));
        QCOMPARE(hours[0].values.Cosf, std::optional<double>(0.906));
        double stored = 0;
        for (size_t i = 0; i < 60; ++i)
            stored += values[i].Wa;
        QVERIFY(std::abs(stored - 150.15) > 0.04);
    }

    // With compensation: the average switched power and the module losses of the hour.
    void compensatedHour()
    {
        const std::vector<LoadPeriod> graph = minutes(
            3, 4, [](int) { return 300.0; }, [](int) { return 240.0; });
        std::vector<CompensatedInput> periods;
        std::vector<CompensatedValues> values;
        for (size_t i = 0; i < graph.size(); ++i) {
            periods.push_back({graph[i], i < 20 ? 150.0 : 225.0});
            values.push_back(computeCompensatedPeriod(periods.back(), variant, tariff));
        }
        const std::vector<CompensatedHour> hours = compensatedHours(periods, values);
        QCOMPARE(hours.size(), size_t(1));
        QVERIFY(std::abs(hours[0].Qku - 200) < 1e-9);
        QVERIFY(std::abs(hours[0].values.Q1 - 40) < 1e-9);
        // 0,005 * 200 kVAr * 1 h; each minute's 0,0125 or 0,01875 stored as 0,01 or 0,02.
        QCOMPARE(hours[0].values.Wakp, 1.0);
        QCOMPARE(hours[0].values.Wqk, 40.0);
        QCOMPARE(hours[0].values.S, apparentPower(300, 40));
    }
};

QTEST_GUILESS_MAIN(TestHourlySums)
#include "test_hourly_sums.moc"
