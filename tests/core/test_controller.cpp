#include "core/calc/Controller.h"
#include "core/calc/ProjectCalculation.h"

#include <QtTest>

#include <cmath>

using namespace korvan;

Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(korvan::ControllerSettings)

namespace {

bool near(double a, double b, double margin = 1e-9) { return std::abs(a - b) <= margin; }

// A graph of one-minute periods whose reactive power alternates: `low` in the even minutes, `high` in
// the odd ones, at 100 kW.
std::vector<CompensatedInput> alternatingMinutes(double low, double high)
{
    std::vector<CompensatedInput> periods;
    for (int m = 0; m < 1440; ++m)
        periods.push_back({{m / 60.0, (m + 1) / 60.0, 100, m % 2 ? high : low}, 0});
    return periods;
}

std::vector<CompensatedInput> hourly(const std::vector<double> &Q, double P = 100)
{
    std::vector<CompensatedInput> periods;
    for (size_t h = 0; h < Q.size(); ++h)
        periods.push_back({{double(h), double(h + 1), P, Q[h]}, Q[h]});
    return periods;
}

// A controller aiming at cos(f) = 1 (d is what is left of Q) with a band of 6,5 kVAr.
ControllerInput input(std::vector<CompensatedInput> periods, std::vector<double> steps, double delay, double reclose)
{
    ControllerInput in;
    in.periods = std::move(periods);
    in.steps = std::move(steps);
    in.params.Cos_target = 1;
    in.params.Band = 6.5;
    in.params.Delay = delay;
    in.params.Reclose = reclose;
    in.tariff = {1.0, 0.5, 21, 250};
    return in;
}

std::vector<int> closings(const ControllerResult &r)
{
    std::vector<int> out;
    for (const ControllerStepResult &s : r.steps)
        out.push_back(s.Closings_day);
    return out;
}

QByteArray text(const std::vector<int> &v)
{
    QByteArray out;
    for (int x : v)
        out += QByteArray::number(x) + ' ';
    return out;
}

} // namespace

class TestController : public QObject {
    Q_OBJECT
private slots:
    // Each case counted by hand on the second day (the first starts from all steps off).
    void closingsADay_data()
    {
        QTest::addColumn<std::vector<double>>("steps");
        QTest::addColumn<double>("delay");
        QTest::addColumn<double>("reclose");
        QTest::addColumn<std::vector<int>>("expected");
        // Q 10 in odd minutes, 0 in even ones: d = ±10 for a minute at a time.
        // Delay 30: closed 30 s into each odd minute, opened 30 s into the next: 720 a day; the
        // discharge time of 60 s is over just when the next closing is due.
        QTest::newRow("delay 30 s: a closing and an opening every minute")
            << std::vector<double>{10} << 30.0 << 60.0 << std::vector<int>{720};
        // No condition holds for 90 s: nothing is ever switched.
        QTest::newRow("delay 90 s: no switching") << std::vector<double>{10} << 90.0 << 60.0 << std::vector<int>{0};
        // Opened at 2:30, the step may close again at 7:30, when minute 7 has just waited its
        // 30 s: a closing every 6 minutes, 240 a day.
        QTest::newRow("one step, discharge 300 s") << std::vector<double>{10} << 30.0 << 300.0 << std::vector<int>{240};
        // Three equal steps take turns: while one discharges the next closes, a closing every
        // 2 minutes again, each step every 6 minutes.
        QTest::newRow("three equal steps, discharge 300 s")
            << std::vector<double>{10, 10, 10} << 30.0 << 300.0 << std::vector<int>{240, 240, 240};
        // With a discharge time of 120 s two steps would keep pace, but the one off longest still
        // goes first: all three take turns.
        QTest::newRow("three equal steps, discharge 120 s")
            << std::vector<double>{10, 10, 10} << 30.0 << 120.0 << std::vector<int>{240, 240, 240};
        // A larger step does not fit the 10 kVAr missing (20 − 10 > 6,5): the small one works.
        QTest::newRow("a step too large stays off")
            << std::vector<double>{20, 10} << 30.0 << 60.0 << std::vector<int>{0, 720};
    }
    void closingsADay()
    {
        QFETCH(std::vector<double>, steps);
        QFETCH(double, delay);
        QFETCH(double, reclose);
        QFETCH(std::vector<int>, expected);
        const ControllerResult r = simulateController(input(alternatingMinutes(0, 10), steps, delay, reclose));
        QVERIFY2(closings(r) == expected, text(closings(r)));
        for (size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(r.steps[i].Closings_year, expected[i] * 250.0);
        QCOMPARE(r.busiestClosings(), *std::max_element(expected.begin(), expected.end()));
        if (r.busiestClosings() > 0)
            QVERIFY(near(*r.Life_years, 100000.0 / (r.busiestClosings() * 250.0)));
        else
            QVERIFY(!r.Life_years);
    }

    // Closed 30 s into the odd minute and opened 30 s into the even one: half of each minute on.
    void minuteLoadWeightedByTime()
    {
        const ControllerResult r = simulateController(input(alternatingMinutes(0, 10), {10}, 30, 60));
        QCOMPARE(r.periods.size(), size_t(1440));
        for (int m : {0, 1, 717, 1439}) {
            QVERIFY(near(r.periods[m].Qc, 5));
            QVERIFY(near(r.periods[m].Q1, (m % 2 ? 10 : 0) - 5));
        }
        // Drawn in the first half of odd minutes, fed back in the first half of even ones.
        QVERIFY(near(r.Wq, 720 * 10 * 30 / 3600.0));
        QVERIFY(near(r.Wq_lead, 720 * 10 * 30 / 3600.0));
        // cos(f) = 1 only with the step matching the load: half the time.
        QVERIFY(near(*r.Below_target_share, 0.5));
        // The switchings of the second day as the chart draws them.
        QCOMPARE(r.timeline.size(), size_t(1 + 2 * 720));
        // The step closed in the last minute of the first day is on at midnight.
        QVERIFY(near(r.timeline[0].Qc, 10));
        QVERIFY(near(r.timeline[1].t, 0.5 / 60) && near(r.timeline[1].Qc, 0));
        QVERIFY(near(r.timeline[2].t, 1.5 / 60) && near(r.timeline[2].Qc, 10));
    }

    // A constant load: the first day closes what it needs, one step per delay, the second nothing.
    void constantLoad()
    {
        ControllerInput in = input(hourly(std::vector<double>(24, 30)), {10, 10, 10, 10}, 40, 60);
        const ControllerResult r = simulateController(in);
        QVERIFY2(closings(r) == (std::vector<int>{0, 0, 0, 0}), text(closings(r)));
        QVERIFY(!r.Life_years);
        for (const ControllerPeriod &p : r.periods) {
            QVERIFY(near(p.Qc, 30));
            QVERIFY(near(p.Q1, 0));
            QCOMPARE(p.Cosf, std::optional<double>(1));
        }
        QCOMPARE(*r.Below_target_share, 0.0);
        QVERIFY(near(r.Payment, r.Payment_mode));
        QVERIFY(near(r.Saving_diff_year, 0));
    }

    // Q alternating hourly between 10 and 0: each loaded hour closes the step off longest.
    void equalStepsRotate()
    {
        std::vector<double> Q;
        for (int h = 0; h < 24; ++h)
            Q.push_back(h % 2 ? 10 : 0);
        ControllerResult r = simulateController(input(hourly(Q), {10, 10, 10}, 40, 60));
        QVERIFY2(closings(r) == (std::vector<int>{4, 4, 4}), text(closings(r)));
        // Two steps at a time: the pair on longest opens first and the next two close.
        for (double &q : Q)
            q *= 2;
        r = simulateController(input(hourly(Q), {10, 10, 10}, 40, 60));
        QVERIFY2(closings(r) == (std::vector<int>{8, 8, 8}), text(closings(r)));
        // A larger step shares nothing: it closes for the 20 kVAr and the small ones stay off.
        r = simulateController(input(hourly(Q), {10, 20, 10}, 40, 60));
        QVERIFY2(closings(r) == (std::vector<int>{0, 12, 0}), text(closings(r)));
    }

    // The fixed part is the smallest module (the later of two equal ones); it is no step, and
    // the controller counts it in what is missing.
    void fixedPartNeverSwitched()
    {
        double fixed = 0;
        const std::vector<double> steps = controllerSteps({{10, 1}, {20, 1}, {10, 1}}, 10, &fixed);
        QCOMPARE(steps, (std::vector<double>{10, 20}));
        QCOMPARE(fixed, 10.0);
        QCOMPARE(controllerSteps({{10, 2}, {5, 2}}, 12), (std::vector<double>{10, 10}));
        QCOMPARE(controllerSteps({{10, 2}, {5, 2}}, 0), (std::vector<double>{10, 10, 5, 5}));

        // Q = 10 held by the fixed part alone: no step ever closes, Q1 = 0.
        ControllerInput in = input(hourly(std::vector<double>(24, 10)), steps, 40, 60);
        in.Qfix = fixed;
        for (CompensatedInput &p : in.periods)
            p.Qku = 10;
        ControllerResult r = simulateController(in);
        QVERIFY2(closings(r) == (std::vector<int>{0, 0}), text(closings(r)));
        QVERIFY(near(r.periods[5].Qc, 0) && near(r.periods[5].Q1, 0));
        QVERIFY(near(r.Payment, r.Payment_mode));
        // Q = 30: one 20 kVAr step beside the fixed part, closed on the first day only.
        for (CompensatedInput &p : in.periods)
            p.Q = p.Qku = 30;
        r = simulateController(in);
        QVERIFY2(closings(r) == (std::vector<int>{0, 0}), text(closings(r)));
        QVERIFY(near(r.periods[5].Qc, 20) && near(r.periods[5].Q1, 0));
    }

    // On an hourly graph whose needs are whole steps the controller ends each hour where the
    // mode is; it only lags by the delays: k steps one delay apart leave 10 kVAr × Delay × k(k+1)/2.
    void hourlyGraphFollowsTheMode()
    {
        const std::vector<double> Q{0,  10, 30, 30, 20, 0,  40, 40, 10, 10, 0,  0,
                                    20, 20, 20, 30, 30, 10, 0,  0,  10, 20, 10, 0};
        ControllerInput in = input(hourly(Q), {10, 10, 10, 10}, 40, 60);
        const ControllerResult r = simulateController(in);
        for (size_t h = 0; h < Q.size(); ++h) {
            const double before = Q[(h + Q.size() - 1) % Q.size()];
            const double k = std::abs(Q[h] - before) / 10;
            const double lag = 10 * 40 * k * (k + 1) / 2 / 3600 * (Q[h] > before ? -1 : 1);
            QVERIFY2(near(r.periods[h].Qc, Q[h] + lag, 1e-9), QByteArray::number(int(h)));
        }
        // The mode pays for the same periods with the full need met: the difference is the lag's.
        QVERIFY(r.Payment > r.Payment_mode);
        QVERIFY(near(r.Saving_diff_year, (r.Payment_mode - r.Payment) * 250));
        // Rises of 20 step-delays against falls of 17 (k(k+1)/2 summed) at 0,5 a kVArh, to the
        // rounding of each period's Q1 to hundredths.
        QVERIFY2(near(r.Payment - r.Payment_mode, 0.5 * 3 * 10 * 40 / 3600, 0.07),
                 QByteArray::number(r.Payment - r.Payment_mode));
        // Under billing rules energy fed back is free: only the rises are paid for.
        in.billing.Tarif_q_lead = 0;
        const ControllerResult billed = simulateController(in);
        QVERIFY2(near(billed.Payment - billed.Payment_mode, 0.5 * 20 * 10 * 40 / 3600, 0.07),
                 QByteArray::number(billed.Payment - billed.Payment_mode));
    }

    // A target below 1: d counts P · tg(f) as allowed.
    void targetAllowsReactivePower()
    {
        ControllerInput in = input(hourly(std::vector<double>(24, 60)), {10, 10, 10, 10, 10}, 40, 60);
        in.params.Cos_target = 0.8; // tg = 0,75: 75 kVAr allowed at 100 kW
        ControllerResult r = simulateController(in);
        QVERIFY(near(r.periods[0].Qc, 0));
        QCOMPARE(*r.Below_target_share, 0.0);
        in.params.Cos_target = 0.95; // tg = 0,3287: d = 27,13, two steps leave 7,13, three −2,87
        r = simulateController(in);
        QVERIFY(near(r.periods[0].Qc, 30));
    }

    // Waiting for a step: the one that fits ends its discharge time later than the delay.
    void waitsForTheDischarge()
    {
        // Closed at 1:30 and opened at 2:30, the step may close again at 7:30: minutes 3 and 5 wait
        // in vain, minute 7 closes it after its delay, just as the discharge ends.
        ControllerInput in = input(alternatingMinutes(0, 10), {10}, 30, 300);
        const ControllerResult r = simulateController(in);
        QVERIFY(near(r.periods[7].Qc, 5));
        QVERIFY(near(r.periods[3].Qc, 0) && near(r.periods[5].Qc, 0));
        QVERIFY(near(r.periods[13].Qc, 5));
    }

    // No delay and no discharge time: every change is followed at once, one step per switching,
    // and a step switched at a moment is not switched back at that moment.
    void noDelayFollowsAtOnce()
    {
        ControllerInput in = input(alternatingMinutes(0, 20), {10, 10, 10}, 0, 0);
        const ControllerResult r = simulateController(in);
        QVERIFY(near(r.periods[1].Qc, 20) && near(r.periods[2].Qc, 0));
        int total = 0;
        for (int c : closings(r))
            total += c;
        QCOMPARE(total, 2 * 720);
    }

    // A gap in the graph has no load: the controller opens the steps there.
    void gapHasNoLoad()
    {
        std::vector<CompensatedInput> periods{{{8, 20, 100, 20}, 20}};
        const ControllerResult r = simulateController(input(periods, {10, 10}, 40, 60));
        QCOMPARE(closings(r), (std::vector<int>{1, 1}));
        QVERIFY(near(r.periods[0].Qc, 20 - 10 * 40 * 3 / 3600.0 / 12));
    }

    void band()
    {
        // 0,2 A on a 500/5 transformer at 400 V.
        QVERIFY(near(bandOfCk(0.2, 500, 400), 0.2 * 100 * std::sqrt(3.0) * 0.4));
        QVERIFY(near(ckOfBand(bandOfCk(0.35, 1000, 380), 1000, 380), 0.35));
        ControllerSettings s;
        ControllerParams p = controllerParams(s, std::nullopt, {20, 10, 15}, 400);
        QCOMPARE(p.Cos_target, 0.95);
        QCOMPARE(p.Band, 6.5);
        QCOMPARE(p.Delay, 40.0);
        QCOMPARE(p.Reclose, 60.0);
        QCOMPARE(p.Life, 100000.0);
        QVERIFY(!p.Ck);
        p = controllerParams(s, 0.9, {20}, 400);
        QCOMPARE(p.Cos_target, 0.9);
        s.Ck = 0.2;
        s.CT = 500;
        p = controllerParams(s, 0.9, {20}, 400);
        QVERIFY(near(p.Band, bandOfCk(0.2, 500, 400)));
        QCOMPARE(*p.Ck, 0.2);
        s = {};
        s.Band = 8;
        s.CT = 400;
        p = controllerParams(s, std::nullopt, {20}, 380);
        QVERIFY(near(*p.Ck, ckOfBand(8, 400, 380)));
    }

    void badSettings_data()
    {
        QTest::addColumn<ControllerSettings>("settings");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const auto with = [](auto member, double v) {
            ControllerSettings s;
            s.*member = v;
            return s;
        };
        QTest::newRow("cos below 0,7") << with(&ControllerSettings::Cos_target, 0.69) << "Cos_target"
                                       << "\"Cos_target\" (0,69) должно быть от 0,7 до 1";
        QTest::newRow("cos above 1") << with(&ControllerSettings::Cos_target, 1.01) << "Cos_target"
                                     << "(1,01)";
        QTest::newRow("band 0") << with(&ControllerSettings::Band, 0) << "Band"
                                << "(0 квар)";
        QTest::newRow("band above the installation") << with(&ControllerSettings::Band, 100.5) << "Band"
                                                     << "мощности установки (100 квар)";
        QTest::newRow("delay below 0") << with(&ControllerSettings::Delay, -1) << "Delay"
                                       << "\"Delay\" (-1 с)";
        QTest::newRow("delay above an hour") << with(&ControllerSettings::Delay, 3601) << "Delay"
                                             << "от 0 до 3600";
        QTest::newRow("reclose above an hour") << with(&ControllerSettings::Reclose, 3600.5) << "Reclose"
                                               << "\"Reclose\" (3600,5 с)";
        QTest::newRow("life below 1000") << with(&ControllerSettings::Life, 999) << "Life"
                                         << "(999)";
        QTest::newRow("life not whole") << with(&ControllerSettings::Life, 1500.5) << "Life"
                                        << "целым";
        QTest::newRow("ck without ct") << with(&ControllerSettings::Ck, 0.2) << "CT"
                                       << "C/k (0,2 А)";
        ControllerSettings both = with(&ControllerSettings::Band, 5);
        both.Ck = 0.2;
        both.CT = 500;
        QTest::newRow("band and ck") << both << "Ck"
                                     << "не обоими";
        ControllerSettings large = with(&ControllerSettings::Ck, 1);
        large.CT = 1000; // 131,64 kVAr at 380 V
        QTest::newRow("ck above the installation") << large << "Ck"
                                                   << "(131,64 квар)";
        QTest::newRow("not a number") << with(&ControllerSettings::Delay, std::nan("")) << "Delay"
                                      << "от 0 до 3600";
    }
    void badSettings()
    {
        QFETCH(ControllerSettings, settings);
        QFETCH(QString, field);
        QFETCH(QString, message);
        const std::optional<ControllerProblem> p = checkControllerSettings(settings, 100, 380);
        QVERIFY(p);
        QCOMPARE(p->field, field);
        QVERIFY2(p->message.contains(message), qPrintable(p->message));
    }

    void goodSettings()
    {
        ControllerSettings s{0.7, std::nullopt, 0.1, 200, 0, 3600, 1000};
        QVERIFY(!checkControllerSettings(s, 100, 380));
        s = {1, 100, {}, {}, 3600, 0, 200000};
        QVERIFY(!checkControllerSettings(s, 100, 380));
    }
};

QTEST_APPLESS_MAIN(TestController)
#include "test_controller.moc"
