#include "core/calc/Billing.h"
#include "core/calc/Numbers.h"
#include "core/calc/ProjectCalculation.h"

#include <QtTest>

#include <cmath>

using namespace korvan;

Q_DECLARE_METATYPE(korvan::BillingRules)
Q_DECLARE_METATYPE(std::vector<korvan::BillPeriod>)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

// A zone of one interval without a name, as the rules' first shape gave every zone.
BillingZone row(double t1, double t2, double tarifA, std::optional<double> tarifQ = std::nullopt)
{
    return {{}, tarifA, tarifQ, {{t1, t2}}};
}

// The published three-zone tariffs: peak 7-10 and 17-21, half-peak 10-17 and 21-23, night 23-7;
// and peak 8-11 and 20-22, half-peak 7-8, 11-20 and 22-23, night 23-7.
BillingRules tariffA()
{
    return {{{"Ночь", 0.5, {}, {{23, 7}}},
             {"Пик", 1.5, 0.02, {{7, 10}, {17, 21}}},
             {"Полупик", 1.1, {}, {{10, 17}, {21, 23}}}},
            0.25,
            {},
            {},
            {}};
}
BillingRules tariffB()
{
    return {{{"Пик", 1.6, {}, {{8, 11}, {20, 22}}},
             {"Полупик", 1.2, {}, {{7, 8}, {11, 20}, {22, 23}}},
             {"Ночь", 0.4, {}, {{23, 7}}}},
            0.3,
            HourRange{6, 22},
            {},
            {}};
}

// One zone's expected figures: Wp, Wq+, Wq-, Wqb, active money, reactive money, fed-back money.
struct ZoneFigures {
    double Wp, WqPlus, WqMinus, Wqb, PayA, PayQ, PayLead;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<ZoneFigures>)

class TestBilling : public QObject {
    Q_OBJECT
private slots:
    // Each case worked out by hand from the rules: parts of periods in proportion to their length,
    // zone sums, the allowance over the parts inside its hours, and each period's share.
    void dayBill_data()
    {
        QTest::addColumn<BillingRules>("rules");
        QTest::addColumn<double>("Tarif_a");
        QTest::addColumn<double>("Tarif_q");
        QTest::addColumn<std::vector<BillPeriod>>("periods");
        QTest::addColumn<std::vector<ZoneFigures>>("zones");
        QTest::addColumn<std::vector<double>>("periodPayA");
        QTest::addColumn<std::vector<double>>("periodPayQ");

        // Wq+ = 8*12 + 4*12 = 144, free 0,25*360 = 90, billed 54 at 0,5 = 27, shared 96:48.
        QTest::newRow("one zone with an allowance") << BillingRules{{}, 0.25, std::nullopt, std::nullopt, {}} << 1.0
                                                    << 0.5 << std::vector<BillPeriod>{{0, 12, 120, 8}, {12, 24, 240, 4}}
                                                    << std::vector<ZoneFigures>{{360, 144, 0, 54, 360, 27, 0}}
                                                    << std::vector<double>{120, 240} << std::vector<double>{18, 9};

        // One period over the day at 10 kW and 5 kVAr: 8, 12 and 4 hours of it.
        QTest::newRow("three zones, one with its own reactive price")
            << BillingRules{{row(0, 8, 0.5), row(8, 20, 1.5), row(20, 24, 1.0, 0.2)}, {}, {}, {}, {}} << 1.0 << 0.1
            << std::vector<BillPeriod>{{0, 24, 240, 5}}
            << std::vector<ZoneFigures>{{80, 40, 0, 40, 40, 4, 0},
                                        {120, 60, 0, 60, 180, 6, 0},
                                        {40, 20, 0, 20, 40, 4, 0}}
            << std::vector<double>{260} << std::vector<double>{14};

        // Inside 7-23: 3 h of the first period (30 kWh, 18 kVArh), 13 h of the second (260, 26);
        // billed 44 - 0,1*290 = 15, shared 18:26; outside the hours 42 kVArh are free.
        QTest::newRow("allowance hours cutting a period")
            << BillingRules{{}, 0.1, HourRange{7, 23}, {}, {}} << 1.0 << 1.0
            << std::vector<BillPeriod>{{0, 10, 100, 6}, {10, 24, 280, 2}}
            << std::vector<ZoneFigures>{{380, 88, 0, 15, 380, 15, 0}} << std::vector<double>{100, 280}
            << std::vector<double>{15.0 * 18 / 44, 15.0 * 26 / 44};

        // 60 kVArh fed back at 0,3; 120 drawn at 0,5.
        QTest::newRow("leading energy") << BillingRules{{}, {}, {}, 0.3, {}} << 1.0 << 0.5
                                        << std::vector<BillPeriod>{{0, 12, 120, -5}, {12, 24, 120, 10}}
                                        << std::vector<ZoneFigures>{{240, 120, 60, 120, 240, 60, 18}}
                                        << std::vector<double>{120, 120} << std::vector<double>{18, 60};

        // The night wraps past midnight as two rows (one zone); periods 0-6, 6-18, 18-24 cross
        // the borders at 7 and 23. Night: 60+20+10 kWh, 24+10+6 kVArh, billed 40-27 = 13 at the
        // project's 0,2. Day: 220+50 kWh, 110+30 kVArh, billed 140-81 = 59 at its own 0,4.
        QTest::newRow("periods crossing zone borders")
            << BillingRules{{row(0, 7, 0.5), row(7, 23, 1.2, 0.4), row(23, 24, 0.5)}, 0.3, {}, {}, {}} << 1.0 << 0.2
            << std::vector<BillPeriod>{{0, 6, 60, 4}, {6, 18, 240, 10}, {18, 24, 60, 6}}
            << std::vector<ZoneFigures>{{90, 40, 0, 13, 45, 2.6, 0}, {270, 140, 0, 59, 324, 23.6, 0}}
            << std::vector<double>{30, 274, 65}
            << std::vector<double>{2.6 * 24 / 40, 2.6 * 10 / 40 + 23.6 * 110 / 140, 2.6 * 6 / 40 + 23.6 * 30 / 140};

        // The first published three-zone tariff, periods crossing each of its borders 7, 10, 17, 21
        // and 23. Night (0-7 of the first, 23-24 of the last): 70+20 kWh, 35+10 kVArh, billed
        // 45-22,5 at the project's 0,1. Peak (7-8, 8-10, 17-18, 18-21): 10+80+30+150 kWh,
        // 5+40+12+90 kVArh, billed 147-67,5 at its 0,02. Half-peak (10-12, 12-17, 21-22, 22-23):
        // 80+150+50+20 kWh, 40+60+30+10 kVArh, billed 140-75 at 0,1.
        QTest::newRow("published tariff: peak 7-10 and 17-21")
            << tariffA() << 1.0 << 0.1
            << std::vector<BillPeriod>{{0, 8, 80, 5},
                                       {8, 12, 160, 20},
                                       {12, 18, 180, 12},
                                       {18, 22, 200, 30},
                                       {22, 24, 40, 10}}
            << std::vector<ZoneFigures>{{90, 45, 0, 22.5, 45, 2.25, 0},
                                        {270, 147, 0, 79.5, 405, 1.59, 0},
                                        {300, 140, 0, 65, 330, 6.5, 0}}
            << std::vector<double>{50, 208, 210, 280, 32}
            << std::vector<double>{2.25 * 35 / 45 + 1.59 * 5 / 147, 1.59 * 40 / 147 + 6.5 * 40 / 140,
                                   1.59 * 12 / 147 + 6.5 * 60 / 140, 1.59 * 90 / 147 + 6.5 * 30 / 140,
                                   6.5 * 10 / 140 + 2.25 * 10 / 45};

        // The second, with reactive energy billed 6-22 only; periods cross 6, 7, 8, 11, 20, 22, 23.
        // Night: 56+20 kWh, 42+8 kVArh, inside the hours 6-7 only (8 kWh, 6 kVArh): billed
        // 6-2,4. Half-peak (7-7,5, 7,5-8, 11-12, 12-20, 22-22,5, 22,5-23): 4+20+50+320+20+10 kWh,
        // 3+10+30+128+10+4 kVArh, inside 394 kWh and 171 kVArh: billed 171-118,2. Peak (8-10,
        // 10-11, 20-21, 21-22): 80+50+40+40 kWh, 40+30+16+20 kVArh, all inside: billed 106-63.
        QTest::newRow("published tariff: peak 8-11 and 20-22, hours 6-22")
            << tariffB() << 1.0 << 0.1
            << std::vector<BillPeriod>{{0, 7.5, 60, 6},   {7.5, 10, 100, 20}, {10, 12, 100, 30},
                                       {12, 21, 360, 16}, {21, 22.5, 60, 20}, {22.5, 24, 30, 8}}
            << std::vector<ZoneFigures>{{76, 50, 0, 3.6, 30.4, 0.36, 0},
                                        {424, 185, 0, 52.8, 508.8, 5.28, 0},
                                        {210, 106, 0, 43, 336, 4.3, 0}}
            << std::vector<double>{27.2, 152, 140, 448, 88, 20}
            << std::vector<double>{0.36 + 5.28 * 3 / 171,
                                   5.28 * 10 / 171 + 4.3 * 40 / 106,
                                   4.3 * 30 / 106 + 5.28 * 30 / 171,
                                   5.28 * 128 / 171 + 4.3 * 16 / 106,
                                   4.3 * 20 / 106,
                                   0};

        // More free energy than drawn: nothing billed, and no share of nothing.
        QTest::newRow("allowance above the energy drawn")
            << BillingRules{{}, 2.0, {}, {}, {}} << 1.0 << 0.5 << std::vector<BillPeriod>{{0, 24, 240, 5}}
            << std::vector<ZoneFigures>{{240, 120, 0, 0, 240, 0, 0}} << std::vector<double>{240}
            << std::vector<double>{0};
    }
    void dayBill()
    {
        QFETCH(BillingRules, rules);
        QFETCH(double, Tarif_a);
        QFETCH(double, Tarif_q);
        QFETCH(std::vector<BillPeriod>, periods);
        QFETCH(std::vector<ZoneFigures>, zones);
        QFETCH(std::vector<double>, periodPayA);
        QFETCH(std::vector<double>, periodPayQ);

        QVERIFY(!checkBillingRules(rules));
        const DayBill bill = computeDayBill(periods, rules, Tarif_a, Tarif_q);
        QCOMPARE(bill.zones.size(), zones.size());
        double payA = 0, payQ = 0;
        for (size_t z = 0; z < zones.size(); ++z) {
            const ZoneBill &got = bill.zones[z];
            const ZoneFigures &want = zones[z];
            const QByteArray where = "zone " + QByteArray::number(int(z) + 1);
            QVERIFY2(near(got.Wp, want.Wp), where + " Wp " + QByteArray::number(got.Wp));
            QVERIFY2(near(got.WqPlus, want.WqPlus), where + " Wq+ " + QByteArray::number(got.WqPlus));
            QVERIFY2(near(got.WqMinus, want.WqMinus), where + " Wq- " + QByteArray::number(got.WqMinus));
            QVERIFY2(near(got.Wqb, want.Wqb), where + " Wqb " + QByteArray::number(got.Wqb));
            QVERIFY2(near(got.PayA, want.PayA), where + " PayA " + QByteArray::number(got.PayA));
            QVERIFY2(near(got.PayQ, want.PayQ), where + " PayQ " + QByteArray::number(got.PayQ));
            QVERIFY2(near(got.PayLead, want.PayLead), where + " PayLead " + QByteArray::number(got.PayLead));
            payA += want.PayA;
            payQ += want.PayQ + want.PayLead;
        }
        QVERIFY(near(bill.PayA, payA));
        QVERIFY(near(bill.PayQ, payQ));
        QVERIFY(near(bill.pay(), payA + payQ));
        QCOMPARE(bill.periods.size(), periods.size());
        for (size_t i = 0; i < periods.size(); ++i) {
            QVERIFY2(near(bill.periods[i].PayA, periodPayA[i]), QByteArray::number(bill.periods[i].PayA, 'g', 17));
            QVERIFY2(near(bill.periods[i].PayQ, periodPayQ[i]), QByteArray::number(bill.periods[i].PayQ, 'g', 17));
        }
    }

    // The bill's zones of a published tariff: in the order of their first hour, each with its name
    // and its intervals in the order of the day, the night across midnight as given.
    void zonesOfThePublishedTariff()
    {
        const DayBill bill = computeDayBill({{0, 24, 240, 10}}, tariffB(), 1.0, 0.1);
        QCOMPARE(bill.zones.size(), size_t(3));
        QCOMPARE(bill.zones[0].name, QStringLiteral("Ночь"));
        QCOMPARE(intervalsText(bill.zones[0].hours), QStringLiteral("23-7"));
        QCOMPARE(bill.zones[1].name, QStringLiteral("Полупик"));
        QCOMPARE(intervalsText(bill.zones[1].hours), QStringLiteral("7-8, 11-20, 22-23"));
        QCOMPARE(intervalsText(bill.zones[2].hours), QStringLiteral("8-11, 20-22"));
        // Two unnamed rows at the same prices are one zone, as the night of 0-7 and 23-24 was.
        const BillingRules night{{row(0, 7, 0.5), row(7, 23, 1), row(23, 24, 0.5)}, {}, {}, {}, {}};
        const DayBill rows = computeDayBill({{0, 24, 240, 10}}, night, 1.0, 0.1);
        QCOMPARE(rows.zones.size(), size_t(2));
        QCOMPARE(intervalsText(rows.zones[0].hours), QStringLiteral("0-7, 23-24"));
    }

    // Outside the season nothing drawn is billed; fed-back energy still is.
    void dayOutsideTheSeason()
    {
        BillingRules rules{{}, 0.1, {}, 0.3, {11, 12, 1, 2, 3}};
        const std::vector<BillPeriod> day{{0, 12, 120, -5}, {12, 24, 240, 10}};
        const DayBill inside = computeDayBill(day, rules, 1.0, 0.5);
        const DayBill outside = computeDayBill(day, rules, 1.0, 0.5, false);
        // Inside: 120 - 0,1*360 = 84 kVArh at 0,5 and 60 fed back at 0,3.
        QVERIFY(near(inside.PayQ, 42 + 18));
        QVERIFY(near(outside.PayQ, 18));
        QVERIFY(near(outside.PayA, inside.PayA));
        QCOMPARE(ruleMonthCount(rules), 5);
        QCOMPARE(monthOutsideSeason(rules), 4);
        QVERIFY(ruleAppliesIn(rules, 1) && !ruleAppliesIn(rules, 10));
        QVERIFY(near(seasonAverage(rules, 60, 18), (5 * 60 + 7 * 18) / 12.0));
        QCOMPARE(seasonAverage(BillingRules{}, 0.1, 5), 0.1);
    }

    void monthsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("months");
        QTest::addColumn<QString>("written");
        QTest::newRow("winter") << "11-3" << std::vector<int>{11, 12, 1, 2, 3} << "11-3";
        QTest::newRow("list and range") << "1,2,11-12" << std::vector<int>{1, 2, 11, 12} << "11-2";
        QTest::newRow("one month") << " 7 " << std::vector<int>{7} << "7";
        QTest::newRow("two runs") << "3-5,9" << std::vector<int>{3, 4, 5, 9} << "3-5,9";
        QTest::newRow("the year") << "1-12" << std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << "1-12";
        QTest::newRow("month 13") << "11-13" << std::vector<int>{} << "";
        QTest::newRow("words") << "зима" << std::vector<int>{} << "";
        QTest::newRow("a list") << "1,5" << std::vector<int>{1, 5} << "1,5";
    }
    void monthsText()
    {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, months);
        QFETCH(QString, written);
        const MonthsParse parsed = parseMonthsText(text);
        QCOMPARE(parsed.months, months);
        QCOMPARE(parsed.error.isEmpty(), !months.empty());
        if (!months.empty())
            QCOMPARE(korvan::monthsText(parsed.months), written);
    }

    void badRules_data()
    {
        QTest::addColumn<BillingRules>("rules");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const auto zones = [](std::vector<BillingZone> z) { return BillingRules{std::move(z), {}, {}, {}, {}}; };
        const auto zone = [](QString name, std::vector<HourRange> hours, double a = 1) {
            return BillingZone{std::move(name), a, {}, std::move(hours)};
        };
        QTest::newRow("gap") << zones({row(0, 7, 0.5), row(8, 24, 1)}) << "zones"
                             << "время с 7 до 8 ч не входит ни в одну зону";
        QTest::newRow("short of midnight") << zones({row(0, 7, 0.5), row(7, 23, 1)}) << "zones"
                                           << "время с 23 до 24 ч не входит";
        QTest::newRow("not from 0") << zones({row(1, 24, 0.5)}) << "zones"
                                    << "время с 0 до 1 ч не входит";
        QTest::newRow("overlap") << zones({row(0, 8, 0.5), row(7, 24, 1)}) << "zones"
                                 << "зоны 1 и 2 обе включают время с 7 до 8 ч";
        QTest::newRow("overlap across midnight")
            << zones({zone("Ночь", {{22, 7}}), zone("День", {{7, 23}}, 2)}) << "zones"
            << "зоны 2 («День») и 1 («Ночь») обе включают время с 22 до 23 ч";
        QTest::newRow("intervals of one zone overlapping")
            << zones({zone("Пик", {{7, 12}, {10, 24}}), zone("Ночь", {{0, 7}}, 2)}) << "zones[1].intervals"
            << "Интервалы зоны 1 («Пик») перекрываются: время с 10 до 12 ч";
        QTest::newRow("five zones") << zones({row(0, 5, 1), row(5, 10, 2), row(10, 15, 3), row(15, 20, 4),
                                              row(20, 24, 5)})
                                    << "zones"
                                    << "не более 4, а задано 5";
        std::vector<HourRange> thirteen;
        for (int h = 0; h < 13; ++h)
            thirteen.push_back({h < 12 ? h * 2.0 : 23.5, h < 12 ? h * 2.0 + 2 : 24});
        QTest::newRow("thirteen intervals") << zones({zone("", thirteen)}) << "zones"
                                            << "не более 12, а задано 13";
        QTest::newRow("zero-length interval") << zones({zone("Пик", {{7, 7}, {0, 24}})}) << "zones[1].intervals"
                                              << "Интервал 7-7 зоны 1 («Пик») пуст";
        QTest::newRow("no interval") << zones({zone("Пик", {})}) << "zones[1].intervals"
                                     << "не задано ни одного интервала";
        QTest::newRow("repeated name") << zones({zone("Пик", {{0, 12}}), zone(" пик ", {{12, 24}}, 2)})
                                       << "zones[2].Name"
                                       << "Название зоны «пик» повторяется (зоны 1 и 2)";
        QTest::newRow("name with a separator") << zones({zone("Пик;День", {{0, 24}})}) << "zones[1].Name"
                                               << "не содержать знаков ; = :";
        QTest::newRow("hour beyond the day") << zones({row(0, 7, 0.5), row(7, 25, 1)}) << "zones[2].intervals"
                                             << "Интервал 7-25 зоны 2: час 25 должен быть в пределах от 0 до 24";
        QTest::newRow("negative price") << zones({row(0, 7, -0.5), row(7, 24, 1)}) << "zones[1].Tarif_a"
                                        << "поля \"Tarif_a\" зоны 1 должно быть больше 0";
        QTest::newRow("price over the limit") << zones({row(0, 7, 0.5), row(7, 24, 1, 2e6)}) << "zones[2].Tarif_q"
                                              << "поля \"Tarif_q\" зоны 2 должно быть больше 0 и не больше 1000000";
        QTest::newRow("Tg_limit above 10") << BillingRules{{}, 10.5, {}, {}, {}} << "Tg_limit"
                                           << "от 0 до 10";
        QTest::newRow("Tg_limit below 0") << BillingRules{{}, -0.1, {}, {}, {}} << "Tg_limit"
                                          << "от 0 до 10";
        QTest::newRow("Tg_hours beyond the day") << BillingRules{{}, 0.3, HourRange{7, 25}, {}, {}} << "Tg_hours"
                                                 << "окончания поля \"Tg_hours\" должно быть в пределах от 0 до 24";
        QTest::newRow("Tg_hours reversed") << BillingRules{{}, 0.3, HourRange{23, 7}, {}, {}} << "Tg_hours"
                                           << "Начало поля \"Tg_hours\" (23) должно быть меньше его окончания (7)";
        QTest::newRow("negative leading price") << BillingRules{{}, {}, {}, -1.0, {}} << "Tarif_q_lead"
                                                << "от 0 до";
        QTest::newRow("not a number") << BillingRules{{}, std::nan(""), {}, {}, {}} << "Tg_limit"
                                      << "от 0 до 10";
        QTest::newRow("month 13") << BillingRules{{}, 0.3, {}, {}, {11, 12, 13}} << "Tg_months"
                                  << "Месяц 13 в поле \"Tg_months\"";
        QTest::newRow("month 0") << BillingRules{{}, 0.3, {}, {}, {0}} << "Tg_months"
                                 << "Месяц 0 в поле \"Tg_months\"";
        QTest::newRow("month repeated") << BillingRules{{}, 0.3, {}, {}, {11, 12, 1, 12}} << "Tg_months"
                                        << "Месяц 12 указан в поле \"Tg_months\"";
    }
    void badRules()
    {
        QFETCH(BillingRules, rules);
        QFETCH(QString, field);
        QFETCH(QString, message);
        const auto problem = checkBillingRules(rules);
        QVERIFY(problem);
        QCOMPARE(problem->field, field);
        QVERIFY2(problem->message.contains(message), qPrintable(problem->message));
    }

    void goodRules()
    {
        // Rows in any order, a free leading energy, a zero allowance and a full-day window are fine;
        // so are the published three-zone tariffs, with a night across midnight.
        QVERIFY(
            !checkBillingRules({{row(7, 23, 1.2), row(0, 7, 0.5), row(23, 24, 0.5)}, 0.0, HourRange{0, 24}, 0.0, {}}));
        QVERIFY(!checkBillingRules(tariffA()));
        QVERIFY(!checkBillingRules(tariffB()));
        QVERIFY(!checkBillingRules({}));
        QVERIFY(!BillingRules{}.isSet());
        QVERIFY(BillingRules({{}, {}, {}, 0.0, {}}).isSet());
        QVERIFY(BillingRules({{}, {}, {}, {}, {11, 12, 1}}).isSet());
    }

    void zonesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("read");
        QTest::newRow("comma") << "0-7:0,5;7-23:1,2;23-24:0,5"
                               << "0-7:0,5;7-23:1,2;23-24:0,5" << true;
        QTest::newRow("point and own reactive price") << "0-7:0.5 ; 7-24:1.25:0.3"
                                                      << "0-7:0,5;7-24:1,25:0,3" << true;
        QTest::newRow("fractional hours") << "0-7,5:0,5;7.5-24:1"
                                          << "0-7,5:0,5;7,5-24:1" << true;
        QTest::newRow("names and intervals") << "Ночь=23-7:0,5;Пик=7-10,17-21:1,5;Полупик=10-17,21-23:1,1"
                                             << "Ночь=23-7:0,5;Пик=7-10,17-21:1,5;Полупик=10-17,21-23:1,1" << true;
        QTest::newRow("fractional intervals") << "Пик = 7,5-10, 17-21,5 :1,5:0,02;0-7,5,10-17,21,5-24:1"
                                              << "Пик=7,5-10,17-21,5:1,5:0,02;0-7,5,10-17,21,5-24:1" << true;
        QTest::newRow("no price") << "0-7;7-24:1"
                                  << "" << false;
        QTest::newRow("no hours") << "0:0,5;7-24:1"
                                  << "" << false;
        QTest::newRow("a loose number among intervals") << "Пик=7-10,5,,17-21:1"
                                                        << "" << false;
        QTest::newRow("letters") << "0-7:дёшево"
                                 << "" << false;
        QTest::newRow("nothing") << " ; "
                                 << "" << false;
    }
    void zonesText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(bool, read);
        const ZonesParse parsed = parseZonesText(text);
        QCOMPARE(parsed.error.isEmpty(), read);
        if (read)
            QCOMPARE(korvan::zonesText(parsed.zones), written);
        else
            QVERIFY(parsed.zones.empty());
    }

    // A project under rules: the periods' money adds up to the day's bill (to the cent of rounding),
    // the totals are the bill's, and the variant's saving is taken against them.
    void projectUnderRules()
    {
        ProjectCalculationInput in;
        in.tariff = {1.0, 0.2, 21, 250};
        in.periods = {{0, 6, 10, 4}, {6, 18, 20, 10}, {18, 24, 10, 6}};
        in.billing = {{row(0, 7, 0.5), row(7, 23, 1.2, 0.4), row(23, 24, 0.5)}, 0.3, {}, {}, {}};
        VariantCalculationInput &v = in.variants.emplace_back();
        v.variant = {0, 0, 1000.0, std::nullopt};
        v.periods = {{{0, 6, 10, 4}, 4}, {{6, 18, 20, 10}, 12}, {{18, 24, 10, 6}, 0}};

        const ProjectCalculation out = calculateProject(in);
        QVERIFY(out.bill && out.totals);
        // The graph is the crossing-borders case of the table: 369 + 26,2.
        QCOMPARE(out.totals->PayWa, 369.0);
        QCOMPARE(out.totals->PayWq, 26.2);
        QCOMPARE(out.totals->PayWs, 395.2);
        QCOMPARE(out.totals->PayWs_m, 8299.2);
        QCOMPARE(out.totals->PayWs_g, 98800.0);
        double sum = 0;
        for (const PeriodValues &p : out.periods)
            sum += p.PayWs;
        QVERIFY(std::abs(sum - 395.2) <= 0.011);

        // With 4 and 12 kVAr on, Q1 is 0, -2 and 6 kVAr: the fed-back energy is free without a
        // price, and what the last period draws is within the allowance in both zones (night
        // 6 <= 0,3*90, day 30 <= 0,3*270): only active energy is billed.
        const VariantCalculation &vc = out.variants.front();
        QVERIFY(vc.bill && vc.totals);
        QCOMPARE(vc.totals->PayWak, 369.0);
        QCOMPARE(vc.totals->PayWqk, 0.0);
        QCOMPARE(*vc.totals->DPayWsk, 26.2);
        QCOMPARE(*vc.totals->DPayWs_g, R(98800.0 - 369.0 * 250, 2));
        QCOMPARE(vc.periods[1].Q1, -2.0);
    }

    // The rules of the crossing-borders case billed November to March only, no bills: the day and
    // the month shown are a winter one (395,2 грн a day), outside the season the reactive energy is
    // free (369 грн); the year is 250 · (5 · 395,2 + 7 · 369) / 12 = 94 979,17.
    void seasonWithoutBills()
    {
        ProjectCalculationInput in;
        in.tariff = {1.0, 0.2, 21, 250};
        in.periods = {{0, 6, 10, 4}, {6, 18, 20, 10}, {18, 24, 10, 6}};
        in.billing = {{row(0, 7, 0.5), row(7, 23, 1.2, 0.4), row(23, 24, 0.5)}, 0.3, {}, {}, {11, 12, 1, 2, 3}};
        VariantCalculationInput &v = in.variants.emplace_back();
        v.variant = {0, 0, 1000.0, std::nullopt};
        v.periods = {{{0, 6, 10, 4}, 4}, {{6, 18, 20, 10}, 12}, {{18, 24, 10, 6}, 0}};
        const ProjectCalculation out = calculateProject(in);
        QVERIFY(out.totals);
        QCOMPARE(out.totals->PayWs, 395.2);
        QCOMPARE(out.totals->PayWs_m, 8299.2);
        QCOMPARE(out.totals->PayWq_g, 2729.17); // 250 · 5 · 26,2 / 12
        QCOMPARE(out.totals->PayWs_g, 94979.17);
        // With compensation nothing reactive is billed in any month: the year's saving is the
        // season's share of the 26,2 грн a day.
        const VariantCalculation &vc = out.variants.front();
        QCOMPARE(vc.totals->PayWs_g, 92250.0);
        QCOMPARE(*vc.totals->DPayWs_g, 2729.17);
    }

    // The help page's example: the first published tariff over its graph, the allowance from
    // November to March: 790,34 грн a day in the season, 780 outside it, and a year of 250 days
    // of 250 · (5 · 790,34 + 7 · 780) / 12 = 196 077,08.
    void helpExampleOfThreeZones()
    {
        ProjectCalculationInput in;
        in.tariff = {1.0, 0.1, 21, 250};
        in.periods = {{0, 8, 10, 5}, {8, 12, 40, 20}, {12, 18, 30, 12}, {18, 22, 50, 30}, {22, 24, 20, 10}};
        in.billing = tariffA();
        const ProjectCalculation all = calculateProject(in);
        QCOMPARE(all.totals->PayWs, 790.34);
        QCOMPARE(all.totals->PayWs_g, R(790.34 * 250, 2));
        in.billing.Tg_months = {11, 12, 1, 2, 3};
        const ProjectCalculation winter = calculateProject(in);
        QCOMPARE(winter.totals->PayWs, 790.34);
        QCOMPARE(winter.totals->PayWs_g, 196077.08);
    }

    // 50 kVAr on at every hour over a night load of 20 kVAr: 30 kVAr fed back for 8 hours
    // (240 kVArh). Without rules that energy is free; under rules it costs Tarif_q_lead, 0,1 here;
    // it is never paid to the customer. Day: 16 h at 60 kVAr, 10 kVAr left after compensation.
    void leadingEnergyIsNeverPaidBack_data()
    {
        QTest::addColumn<BillingRules>("rules");
        QTest::addColumn<double>("payWqk");
        // Without: 20*8 + 60*16 = 1120 kVArh at 0,2 = 224. With: 160 kVArh drawn = 32, the
        // 240 fed back 0 without rules (it was -48) and 24 at 0,1 under them.
        QTest::newRow("without rules") << BillingRules{} << 32.0;
        QTest::newRow("with a leading price") << BillingRules{{}, {}, {}, 0.1, {}} << 56.0;
    }
    void leadingEnergyIsNeverPaidBack()
    {
        QFETCH(BillingRules, rules);
        QFETCH(double, payWqk);
        ProjectCalculationInput in;
        in.tariff = {1.0, 0.2, 21, 250};
        in.periods = {{0, 8, 40, 20}, {8, 24, 100, 60}};
        in.billing = rules;
        VariantCalculationInput &v = in.variants.emplace_back();
        v.variant = {0, 0, 1000.0, std::nullopt};
        v.periods = {{{0, 8, 40, 20}, 50}, {{8, 24, 100, 60}, 50}};

        const ProjectCalculation out = calculateProject(in);
        QVERIFY(out.totals);
        QCOMPARE(out.totals->PayWq, 224.0);
        const VariantCalculation &vc = out.variants.front();
        QVERIFY(vc.totals);
        QCOMPARE(vc.periods[0].Wqk, -240.0);
        QVERIFY(vc.periods[0].PayWqk >= 0);
        QCOMPARE(vc.totals->PayWqk, payWqk);
        QCOMPARE(*vc.totals->DPayWqk, R(224.0 - payWqk, 2));
        QCOMPARE(*vc.totals->DPayWs_g, R((224.0 - payWqk) * 250, 2));
    }
};

QTEST_GUILESS_MAIN(TestBilling)
#include "test_billing.moc"
