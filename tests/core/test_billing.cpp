#include "core/calc/Billing.h"
#include "core/calc/Numbers.h"
#include "core/calc/ProjectCalculation.h"

#include <QtTest>

#include <cmath>

using namespace korvan;

Q_DECLARE_METATYPE(korvan::BillingRules)
Q_DECLARE_METATYPE(std::vector<korvan::BillPeriod>)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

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
        QTest::newRow("one zone with an allowance") << BillingRules{{}, 0.25, std::nullopt, std::nullopt} << 1.0 << 0.5
                                                    << std::vector<BillPeriod>{{0, 12, 120, 8}, {12, 24, 240, 4}}
                                                    << std::vector<ZoneFigures>{{360, 144, 0, 54, 360, 27, 0}}
                                                    << std::vector<double>{120, 240} << std::vector<double>{18, 9};

        // One period over the day at 10 kW and 5 kVAr: 8, 12 and 4 hours of it.
        QTest::newRow("three zones, one with its own reactive price")
            << BillingRules{{{0, 8, 0.5, {}}, {8, 20, 1.5, {}}, {20, 24, 1.0, 0.2}}, {}, {}, {}} << 1.0 << 0.1
            << std::vector<BillPeriod>{{0, 24, 240, 5}}
            << std::vector<ZoneFigures>{{80, 40, 0, 40, 40, 4, 0},
                                        {120, 60, 0, 60, 180, 6, 0},
                                        {40, 20, 0, 20, 40, 4, 0}}
            << std::vector<double>{260} << std::vector<double>{14};

        // Inside 7-23: 3 h of the first period (30 kWh, 18 kVArh), 13 h of the second (260, 26);
        // billed 44 - 0,1*290 = 15, shared 18:26; outside the hours 42 kVArh are free.
        QTest::newRow("allowance hours cutting a period")
            << BillingRules{{}, 0.1, HourRange{7, 23}, {}} << 1.0 << 1.0
            << std::vector<BillPeriod>{{0, 10, 100, 6}, {10, 24, 280, 2}}
            << std::vector<ZoneFigures>{{380, 88, 0, 15, 380, 15, 0}} << std::vector<double>{100, 280}
            << std::vector<double>{15.0 * 18 / 44, 15.0 * 26 / 44};

        // 60 kVArh fed back at 0,3; 120 drawn at 0,5.
        QTest::newRow("leading energy") << BillingRules{{}, {}, {}, 0.3} << 1.0 << 0.5
                                        << std::vector<BillPeriod>{{0, 12, 120, -5}, {12, 24, 120, 10}}
                                        << std::vector<ZoneFigures>{{240, 120, 60, 120, 240, 60, 18}}
                                        << std::vector<double>{120, 120} << std::vector<double>{18, 60};

        // The night wraps past midnight as two rows (one zone); periods 0-6, 6-18, 18-24 cross
        // the borders at 7 and 23. Night: 60+20+10 kWh, 24+10+6 kVArh, billed 40-27 = 13 at the
        // project's 0,2. Day: 220+50 kWh, 110+30 kVArh, billed 140-81 = 59 at its own 0,4.
        QTest::newRow("periods crossing zone borders")
            << BillingRules{{{0, 7, 0.5, {}}, {7, 23, 1.2, 0.4}, {23, 24, 0.5, {}}}, 0.3, {}, {}} << 1.0 << 0.2
            << std::vector<BillPeriod>{{0, 6, 60, 4}, {6, 18, 240, 10}, {18, 24, 60, 6}}
            << std::vector<ZoneFigures>{{90, 40, 0, 13, 45, 2.6, 0}, {270, 140, 0, 59, 324, 23.6, 0}}
            << std::vector<double>{30, 274, 65}
            << std::vector<double>{2.6 * 24 / 40, 2.6 * 10 / 40 + 23.6 * 110 / 140, 2.6 * 6 / 40 + 23.6 * 30 / 140};

        // More free energy than drawn: nothing billed, and no share of nothing.
        QTest::newRow("allowance above the energy drawn")
            << BillingRules{{}, 2.0, {}, {}} << 1.0 << 0.5 << std::vector<BillPeriod>{{0, 24, 240, 5}}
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

    void badRules_data()
    {
        QTest::addColumn<BillingRules>("rules");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const auto zones = [](std::vector<BillingZone> z) { return BillingRules{std::move(z), {}, {}, {}}; };
        QTest::newRow("gap") << zones({{0, 7, 0.5, {}}, {8, 24, 1, {}}}) << "zones"
                             << "время с 7 до 8 ч не входит ни в одну зону";
        QTest::newRow("short of midnight") << zones({{0, 7, 0.5, {}}, {7, 23, 1, {}}}) << "zones"
                                           << "время с 23 до 24 ч не входит";
        QTest::newRow("not from 0") << zones({{1, 24, 0.5, {}}}) << "zones"
                                    << "время с 0 до 1 ч не входит";
        QTest::newRow("overlap") << zones({{0, 8, 0.5, {}}, {7, 24, 1, {}}}) << "zones"
                                 << "зоны 1 и 2 обе включают время с 7 до 8 ч";
        QTest::newRow("four rows") << zones({{0, 6, 1, {}}, {6, 12, 2, {}}, {12, 18, 3, {}}, {18, 24, 4, {}}})
                                   << "zones"
                                   << "не более 3, а задано 4";
        QTest::newRow("empty zone") << zones({{0, 7, 0.5, {}}, {7, 7, 1, {}}, {7, 24, 1, {}}}) << "zones[2].T2"
                                    << "Зона 2 пуста";
        QTest::newRow("wrapping row") << zones({{23, 7, 0.5, {}}, {7, 23, 1, {}}}) << "zones[1].T2"
                                      << "Зона 1 пуста";
        QTest::newRow("hour beyond the day") << zones({{0, 7, 0.5, {}}, {7, 25, 1, {}}}) << "zones[2].T2"
                                             << "поля \"T2\" зоны 2 должно быть в пределах от 0 до 24";
        QTest::newRow("negative price") << zones({{0, 7, -0.5, {}}, {7, 24, 1, {}}}) << "zones[1].Tarif_a"
                                        << "поля \"Tarif_a\" зоны 1 должно быть больше 0";
        QTest::newRow("price over the limit") << zones({{0, 7, 0.5, {}}, {7, 24, 1, 2e6}}) << "zones[2].Tarif_q"
                                              << "поля \"Tarif_q\" зоны 2 должно быть больше 0 и не больше 1000000";
        QTest::newRow("Tg_limit above 10") << BillingRules{{}, 10.5, {}, {}} << "Tg_limit"
                                           << "от 0 до 10";
        QTest::newRow("Tg_limit below 0") << BillingRules{{}, -0.1, {}, {}} << "Tg_limit"
                                          << "от 0 до 10";
        QTest::newRow("Tg_hours beyond the day") << BillingRules{{}, 0.3, HourRange{7, 25}, {}} << "Tg_hours"
                                                 << "окончания поля \"Tg_hours\" должно быть в пределах от 0 до 24";
        QTest::newRow("Tg_hours reversed") << BillingRules{{}, 0.3, HourRange{23, 7}, {}} << "Tg_hours"
                                           << "Начало поля \"Tg_hours\" (23) должно быть меньше его окончания (7)";
        QTest::newRow("negative leading price") << BillingRules{{}, {}, {}, -1.0} << "Tarif_q_lead"
                                                << "от 0 до";
        QTest::newRow("not a number") << BillingRules{{}, std::nan(""), {}, {}} << "Tg_limit"
                                      << "от 0 до 10";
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
        // Rows in any order, a free leading energy, a zero allowance and a full-day window are fine.
        QVERIFY(
            !checkBillingRules({{{7, 23, 1.2, {}}, {0, 7, 0.5, {}}, {23, 24, 0.5, {}}}, 0.0, HourRange{0, 24}, 0.0}));
        QVERIFY(!checkBillingRules({}));
        QVERIFY(!BillingRules{}.isSet());
        QVERIFY(BillingRules({{}, {}, {}, 0.0}).isSet());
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
        QTest::newRow("no price") << "0-7;7-24:1"
                                  << "" << false;
        QTest::newRow("no hours") << "0:0,5;7-24:1"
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
        in.billing = {{{0, 7, 0.5, {}}, {7, 23, 1.2, 0.4}, {23, 24, 0.5, {}}}, 0.3, {}, {}};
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
};

QTEST_GUILESS_MAIN(TestBilling)
#include "test_billing.moc"
