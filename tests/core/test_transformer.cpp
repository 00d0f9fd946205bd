// What a detuned step delivers, its capacitors' voltage, and the supply transformer's figures,
// against cases worked by hand.
#include "core/calc/CapacitorRating.h"
#include "core/calc/ProjectCalculation.h"
#include "core/calc/Transformer.h"

#include <QtTest>
#include <cmath>
#include <cstring>

using namespace korvan;

Q_DECLARE_METATYPE(korvan::ModuleList)

namespace {

TypeRating rated(double Unom, std::optional<double> p, std::optional<double> Ucn, PowerBasis basis = PowerBasis::Rated)
{
    return TypeRating{Unom, p, CapacitorRating{Ucn, basis}};
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const double Tan075 = std::sqrt(1 - 0.75 * 0.75) / 0.75;
const double Tan095 = std::sqrt(1 - 0.95 * 0.95) / 0.95;

} // namespace

class TestTransformer : public QObject {
    Q_OBJECT
private slots:
    // 80 kvar rated at 525 V behind 7 % on 400 V: 80 · (400 / 525)² / 0,93 = 49,935 kvar; the
    // capacitors run at 400 / 0,93 = 430,1 V. Other types keep their powers bit for bit.
    void deliveredPower_data()
    {
        QTest::addColumn<double>("Q");
        QTest::addColumn<double>("Unom");
        QTest::addColumn<double>("detuning"); // 0: none
        QTest::addColumn<double>("Ucn");      // 0: not known
        QTest::addColumn<bool>("ratedBasis");
        QTest::addColumn<double>("delivered");

        QTest::newRow("80 kvar, 525 V, 7 %, 400 V") << 80.0 << 400.0 << 7.0 << 525.0 << true << 49.935;
        QTest::newRow("rated at the network's voltage, no reactor") << 50.0 << 400.0 << 0.0 << 400.0 << true << 50.0;
        QTest::newRow("440 V without reactor") << 50.0 << 400.0 << 0.0 << 440.0 << true << 41.322;
        QTest::newRow("delivered basis keeps the power") << 80.0 << 400.0 << 7.0 << 525.0 << false << 80.0;
        QTest::newRow("rated without Ucn keeps the power") << 80.0 << 400.0 << 7.0 << 0.0 << true << 80.0;
    }
    void deliveredPower()
    {
        QFETCH(double, Q);
        QFETCH(double, Unom);
        QFETCH(double, detuning);
        QFETCH(double, Ucn);
        QFETCH(bool, ratedBasis);
        QFETCH(double, delivered);
        const TypeRating t =
            rated(Unom, detuning > 0 ? std::optional(detuning) : std::nullopt,
                  Ucn > 0 ? std::optional(Ucn) : std::nullopt, ratedBasis ? PowerBasis::Rated : PowerBasis::Delivered);
        const double got = korvan::deliveredPower(Q, t);
        QCOMPARE(std::round(got * 1000) / 1000, delivered);
        if (!t.converts())
            QVERIFY(sameBits(got, Q));
        // The groups follow the same rule, counts untouched.
        const std::vector<ModuleGroup> groups = deliveredGroups({{Q, 3}}, t);
        QVERIFY(sameBits(groups[0].power, got));
        QCOMPARE(groups[0].count, 3);
    }

    void capacitorVoltage_data()
    {
        QTest::addColumn<double>("detuning");
        QTest::addColumn<double>("Ucn");
        QTest::addColumn<bool>("harmonics");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("text");

        QTest::newRow("440 V with harmonics: 2 % margin")
            << 7.0 << 440.0 << true << true
            << QStringLiteral("Напряжение на конденсаторах 430 В при номинальном 440 В: запас 2 %");
        QTest::newRow("440 V without harmonics: within 10 %, not marked")
            << 7.0 << 440.0 << false << false
            << QStringLiteral("Напряжение на конденсаторах 430 В при номинальном 440 В: запас 2 %");
        QTest::newRow("415 V: above the rating")
            << 7.0 << 415.0 << false << true
            << QStringLiteral("Напряжение на конденсаторах 430 В при номинальном 415 В: превышение 4 %");
        QTest::newRow("525 V: 18 % margin")
            << 7.0 << 525.0 << true << false
            << QStringLiteral("Напряжение на конденсаторах 430 В при номинальном 525 В: запас 18 %");
    }
    void capacitorVoltage()
    {
        QFETCH(double, detuning);
        QFETCH(double, Ucn);
        QFETCH(bool, harmonics);
        QFETCH(bool, marked);
        QFETCH(QString, text);
        const auto check = checkCapacitorVoltage(rated(400, detuning, Ucn), harmonics);
        QVERIFY(check);
        QCOMPARE(std::round(check->Uc * 10) / 10, 430.1);
        QCOMPARE(check->marked, marked);
        QCOMPARE(capacitorVoltageText(*check), text);
        // The basis does not matter to the voltage; without Ucn there is no check.
        QCOMPARE(checkCapacitorVoltage(rated(400, detuning, Ucn, PowerBasis::Delivered), harmonics)->marked, marked);
        QVERIFY(!checkCapacitorVoltage(rated(400, detuning, std::nullopt), harmonics));
    }

    // 1 000 kVA, Pk 10,5 kW, 750 kW all day from cos φ 0,75 (S = 1 000 kVA) to 0,95
    // (S = 789,47 kVA): 10,5 · (1 − 0,7895²) = 3,956 kW less, 94,94 kWh a day; 210,53 kVA
    // released (21,05 %), the load from 1 to 0,789.
    void lossesAndReleasedCapacity()
    {
        const SupplyData supply{1000, 6, std::nullopt, {5, 7}};
        const TransformerData t{1.5, 10.5, 2, Metering::Lv};
        const std::vector<TransformerPeriod> day{
            lowVoltageSide(0, 24, 750, 750 * Tan075, 750 * Tan075 - 750 * Tan095, 0)};
        const TransformerValues v = computeTransformer(supply, t, day, {}, 2.0, 250);
        QCOMPARE(std::round((v.periods[0].dP - v.periods[0].dPk) * 100) / 100, 3.96);
        QCOMPARE(std::round(v.dW_day * 100) / 100, 94.94);
        QCOMPARE(v.dW_year, v.dW_day * 250);
        QCOMPARE(std::round(v.Money_year * 100) / 100, std::round(v.dW_day * 250 * 2.0 * 100) / 100);
        QCOMPARE(std::round(v.S_max_before * 100) / 100, 1000.0);
        QCOMPARE(std::round(v.Released_kVA * 10) / 10, 210.5);
        QCOMPARE(std::round(v.Released_share * 100) / 100, 21.05);
        QCOMPARE(std::round(v.Load_after * 1000) / 1000, 0.789);
        // The transformer's own reactive power: 20 + 6 · S² / 100 000.
        QCOMPARE(std::round(v.periods[0].QT * 100) / 100, 80.0);
        QCOMPARE(std::round(v.periods[0].QTk * 100) / 100,
                 std::round((20 + 6 * 789.4737 * 789.4737 / 1e5) * 100) / 100);
    }

    // The saving's money is that of the zone each hour falls in: 0-8 h at 1, 8-24 h at 3.
    void savingPricedByZone()
    {
        const SupplyData supply{1000, 6, std::nullopt, {5}};
        const TransformerData t{0, 10, 0, Metering::Lv};
        // 8 h at S 1000 → 600 (6,4 kW less), 16 h at S 500 → 500 (nothing).
        const std::vector<TransformerPeriod> day{{0, 8, 600, 800, 600, 0}, {8, 24, 300, 400, 300, 400}};
        BillingRules rules;
        rules.zones = {{0, 8, 1.0, std::nullopt}, {8, 24, 3.0, std::nullopt}};
        const TransformerValues v = computeTransformer(supply, t, day, rules, 9.0, 100);
        QCOMPARE(std::round(v.dW_day * 100) / 100, 51.2);
        QCOMPARE(std::round(v.Money_year * 100) / 100, 5120.0);
        // The peak with compensation is the night's 600 kVA: 400 kVA released.
        QCOMPARE(v.S_max_after, 600.0);
        QCOMPARE(v.Released_kVA, 400.0);
    }

    // 500 kVA with I0 2,5 %: 12,5 kvar at no load, offered as whole smallest modules.
    void noLoadFixedPart_data()
    {
        QTest::addColumn<ModuleList>("modules");
        QTest::addColumn<double>("qfix");
        QTest::newRow("50 + 25 + 12,5: the 12,5 alone") << ModuleList{50, 25, 12.5} << 12.5;
        QTest::newRow("50 + 2 × 5 + 2,5: 12,5 from the three smallest") << ModuleList{50, 5, 5, 2.5} << 12.5;
        QTest::newRow("50 + 10 + 5 + 5: 10") << ModuleList{50, 10, 5, 5} << 10.0;
        QTest::newRow("only 25s: none") << ModuleList{25, 25} << 0.0;
    }
    void noLoadFixedPart()
    {
        QFETCH(ModuleList, modules);
        QFETCH(double, qfix);
        const SupplyData supply{500, 4, std::nullopt, {5}};
        const TransformerData t{1, 5, 2.5, Metering::Lv};
        QCOMPARE(noLoadReactivePower(supply, t), 12.5);
        QCOMPARE(suggestedFixedPart(modules, supply, t), qfix);
    }

    // With the meter on the high-voltage side the day is billed on P + ΔPт + P0 and Q + Qт before
    // and after; worked here from those sums alone, with the rounding of every stored value.
    void highVoltageBill()
    {
        const SupplyData supply{1000, 6, std::nullopt, {5}};
        const TransformerData t{1.5, 10.5, 2, Metering::Hv};
        ProjectCalculationInput in;
        in.tariff = {2.0, 0.5, 20, 250};
        in.periods = {{0, 24, 750, 600}};
        in.meter = HighVoltageMeter{supply, t};
        VariantCalculationInput v;
        v.variant = {0.0, 0.0, 1000.0, std::nullopt};
        v.periods = {{{0, 24, 750, 600}, 350}};
        in.variants = {v};
        const ProjectCalculation out = calculateProject(in);

        // The day's payment sums the unrounded energies times the prices; with the switched power
        // the reactive power left is rounded (as stored) before it becomes energy.
        const auto R2 = [](double x) { return std::round(x * 100) / 100; };
        const auto bill = [&](double P, double Q) { return R2(P * 24 * 2.0 + Q * 24 * 0.5); };
        const double S0 = std::sqrt(750.0 * 750 + 600.0 * 600), S1 = std::sqrt(750.0 * 750 + 250.0 * 250);
        const double before = bill(750 + 10.5 * S0 * S0 / 1e6 + 1.5, 600 + 20 + 6 * S0 * S0 / 1e5);
        const double after = bill(750 + 10.5 * S1 * S1 / 1e6 + 1.5, R2(600 + 20 + 6 * S1 * S1 / 1e5 - 350));
        QCOMPARE(out.totals->PayWs, before);
        QCOMPARE(out.variants[0].totals->PayWsk, after);
        QCOMPARE(*out.variants[0].totals->DPayWsk, R2(before - after));
        // The transformer's part is in both bills: more than on the low-voltage side.
        in.meter.reset();
        const ProjectCalculation lv = calculateProject(in);
        QCOMPARE(lv.totals->PayWs, bill(750, 600));
        QCOMPARE(lv.variants[0].totals->PayWsk, bill(750, 250));
        QVERIFY(*out.variants[0].totals->DPayWsk > *lv.variants[0].totals->DPayWsk);
    }
};

QTEST_GUILESS_MAIN(TestTransformer)
#include "test_transformer.moc"
