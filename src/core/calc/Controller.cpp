#include "core/calc/Controller.h"

#include "core/calc/Numbers.h"
#include "core/calc/ProjectCalculation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace korvan {

namespace {

constexpr double DaySeconds = 86400;
// Powers are sums of decimal fractions: a threshold met to the last bits is met.
constexpr double PowerMargin = 1e-9;
constexpr double Never = -std::numeric_limits<double>::infinity();

// Moments are kept to the microsecond, so that a delay that ends on a period's border ends on it
// exactly, whatever the binary fractions of the hours.
double instant(double seconds) { return std::nearbyint(seconds * 1e6) / 1e6; }
double secondsOf(double hours) { return instant(hours * 3600); }

// A stretch of the day at a constant load: a period of the graph, or a gap without load.
struct Segment {
    double a = 0, b = 0;
    double P = 0, Q = 0;
    int period = -1;
};

std::vector<Segment> daySegments(const std::vector<CompensatedInput> &periods)
{
    std::vector<int> order(periods.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return periods[x].T1 < periods[y].T1; });
    std::vector<Segment> segments;
    double at = 0;
    for (int i : order) {
        const double a = std::clamp(std::max(secondsOf(periods[i].T1), at), 0.0, DaySeconds);
        const double b = std::clamp(secondsOf(periods[i].T2), 0.0, DaySeconds);
        if (!(b > a))
            continue;
        if (a > at)
            segments.push_back({at, a, 0, 0, -1});
        segments.push_back({a, b, periods[i].P, periods[i].Q, i});
        at = b;
    }
    if (at < DaySeconds)
        segments.push_back({at, DaySeconds, 0, 0, -1});
    return segments;
}

class Simulation {
public:
    explicit Simulation(const ControllerInput &in)
        : m_in(in), m_p(in.params), m_tg(tgOfCos(in.params.Cos_target)), m_steps(in.steps.size()),
          m_closings(in.steps.size(), 0), m_qcTime(in.periods.size(), 0.0), m_length(in.periods.size(), 0.0)
    {
    }

    void run(ControllerResult &out)
    {
        const std::vector<Segment> segments = daySegments(m_in.periods);
        for (int day = 0; day < 2; ++day) {
            m_secondDay = day == 1;
            const double offset = day * DaySeconds;
            for (const Segment &s : segments) {
                m_P = s.P;
                m_Q = s.Q;
                double t = s.a + offset;
                const double end = s.b + offset;
                if (m_secondDay && s.period >= 0)
                    m_length[size_t(s.period)] += s.b - s.a;
                if (m_secondDay && t == DaySeconds)
                    m_timeline.push_back({0, m_qc});
                watchThresholds(t);
                for (;;) {
                    act(t);
                    const double next = nextEvent(t, end);
                    accumulate(s, next - t);
                    if (next >= end)
                        break;
                    t = next;
                }
            }
        }
        report(out);
    }

private:
    struct StepState {
        bool on = false;
        double since = Never; // the moment of its last switching
    };

    double excess() const { return m_Q - m_in.Qfix - m_qc - m_P * m_tg; }

    // The moments since which each condition has held; none while it does not hold.
    void watchThresholds(double t)
    {
        const double d = excess();
        if (d >= m_p.Band - PowerMargin) {
            if (!m_needOn)
                m_needOn = t;
        } else {
            m_needOn.reset();
        }
        if (d <= -m_p.Band + PowerMargin) {
            if (!m_needOff)
                m_needOff = t;
        } else {
            m_needOff.reset();
        }
    }

    // When a condition that holds has held long enough: the delay restarts at each switching.
    double due(double since) const { return instant(std::max(since, m_lastSwitch) + m_p.Delay); }

    bool closable(size_t i, double t, double d) const
    {
        const StepState &s = m_steps[i];
        // A step switched at this very moment stays as it is until the next one: with no delay
        // and no discharge time two steps could otherwise trade places for ever.
        return !s.on && s.since != t && t >= instant(s.since + m_p.Reclose) &&
               m_in.steps[i] - d <= m_p.Band + PowerMargin;
    }

    // The largest step that fits; among equal ones the one off (or on) longest, then the lower number.
    int pick(double t, double d, bool on) const
    {
        int best = -1;
        for (size_t i = 0; i < m_steps.size(); ++i) {
            const StepState &s = m_steps[i];
            if (on ? !closable(i, t, d) : (!s.on || s.since == t || d + m_in.steps[i] > m_p.Band + PowerMargin))
                continue;
            if (best < 0 || m_in.steps[i] > m_in.steps[size_t(best)] ||
                (m_in.steps[i] == m_in.steps[size_t(best)] && s.since < m_steps[size_t(best)].since))
                best = int(i);
        }
        return best;
    }

    void act(double t)
    {
        for (;;) {
            const double d = excess();
            int step = -1;
            bool on = false;
            if (m_needOn && t >= due(*m_needOn)) {
                step = pick(t, d, true);
                on = true;
            }
            if (step < 0 && m_needOff && t >= due(*m_needOff))
                step = pick(t, d, false);
            if (step < 0)
                return;
            StepState &s = m_steps[size_t(step)];
            s.on = on;
            s.since = t;
            m_lastSwitch = t;
            if (on && m_secondDay)
                ++m_closings[size_t(step)];
            m_qc = 0;
            for (size_t i = 0; i < m_steps.size(); ++i)
                if (m_steps[i].on)
                    m_qc += m_in.steps[i];
            if (m_secondDay)
                m_timeline.push_back({(t - DaySeconds) / 3600, m_qc});
            watchThresholds(t);
        }
    }

    // The next moment something may happen before the segment's end: a delay running out, or a
    // step the controller waits for ending its discharge.
    double nextEvent(double t, double end) const
    {
        double next = end;
        if (m_needOn) {
            const double when = due(*m_needOn);
            if (when > t) {
                next = std::min(next, when);
            } else {
                const double d = excess();
                for (size_t i = 0; i < m_steps.size(); ++i) {
                    const StepState &s = m_steps[i];
                    const double ready = instant(s.since + m_p.Reclose);
                    if (!s.on && ready > t && m_in.steps[i] - d <= m_p.Band + PowerMargin)
                        next = std::min(next, ready);
                }
            }
        }
        if (m_needOff) {
            const double when = due(*m_needOff);
            if (when > t)
                next = std::min(next, when);
        }
        return next;
    }

    void accumulate(const Segment &s, double dt)
    {
        if (!m_secondDay || s.period < 0 || !(dt > 0))
            return;
        m_qcTime[size_t(s.period)] += m_qc * dt;
        const double q1 = s.Q - m_in.Qfix - m_qc;
        (q1 > 0 ? m_drawn : m_fedBack) += std::abs(q1) * dt / 3600;
        if (s.P > 0) {
            m_working += dt;
            if (std::abs(q1) > s.P * m_tg + PowerMargin)
                m_below += dt;
        }
    }

    void report(ControllerResult &out) const;

    const ControllerInput &m_in;
    const ControllerParams &m_p;
    const double m_tg;
    std::vector<StepState> m_steps;
    std::vector<int> m_closings;
    std::vector<double> m_qcTime, m_length;
    std::vector<ControllerMoment> m_timeline;
    double m_P = 0, m_Q = 0, m_qc = 0;
    double m_lastSwitch = Never;
    std::optional<double> m_needOn, m_needOff;
    bool m_secondDay = false;
    double m_drawn = 0, m_fedBack = 0, m_working = 0, m_below = 0;
};

void Simulation::report(ControllerResult &out) const
{
    out.params = m_p;
    const double yearDays = m_in.tariff.YearDay;
    for (size_t i = 0; i < m_steps.size(); ++i)
        out.steps.push_back({int(i) + 1, m_in.steps[i], m_closings[i], m_closings[i] * yearDays});
    const int busiest = out.busiestClosings();
    if (busiest > 0 && yearDays > 0)
        out.Life_years = m_p.Life / (busiest * yearDays);

    std::vector<CompensatedInput> controlled = m_in.periods;
    for (size_t i = 0; i < m_in.periods.size(); ++i) {
        const CompensatedInput &p = m_in.periods[i];
        ControllerPeriod &r = out.periods.emplace_back();
        r.T1 = p.T1;
        r.T2 = p.T2;
        r.Qc = m_length[i] > 0 ? m_qcTime[i] / m_length[i] : 0.0;
        r.Q1 = p.Q - m_in.Qfix - r.Qc;
        r.Cosf = roundedRatio(p.P, std::sqrt(p.P * p.P + r.Q1 * r.Q1), 3);
        controlled[i].Qku = m_in.Qfix + r.Qc;
    }
    out.timeline = m_timeline;
    out.Wq = m_drawn;
    out.Wq_lead = m_fedBack;

    // Both days paid as the variant's day is: each period's energy with its losses, under billing
    // rules the day's bill, else the sum of the periods' money.
    const auto dayPayment = [&](const std::vector<CompensatedInput> &periods) {
        std::vector<CompensatedValues> values;
        values.reserve(periods.size());
        double sum = 0;
        for (const CompensatedInput &p : periods)
            sum += values.emplace_back(computeCompensatedPeriod(p, m_in.variant, m_in.tariff)).PayWsk;
        return m_in.billing.isSet() ? compensatedBill(periods, values, m_in.billing, m_in.tariff).Pay : sum;
    };
    out.Payment = dayPayment(controlled);
    out.Payment_mode = dayPayment(m_in.periods);
    out.Saving_diff_year = (out.Payment_mode - out.Payment) * yearDays;
    if (m_working > 0)
        out.Below_target_share = m_below / m_working;
}

} // namespace

double bandOfCk(double Ck, double CT, double Unom) { return Ck * (CT / 5) * std::sqrt(3.0) * Unom / 1000; }

double ckOfBand(double Band, double CT, double Unom) { return Band * 1000 / (std::sqrt(3.0) * Unom * (CT / 5)); }

ControllerParams controllerParams(const ControllerSettings &s, std::optional<double> Cosf_min,
                                  const std::vector<double> &steps, double Unom)
{
    ControllerParams p;
    p.Cos_target = s.Cos_target.value_or(Cosf_min.value_or(DefaultCosTarget));
    if (s.Band)
        p.Band = *s.Band;
    else if (s.Ck && s.CT)
        p.Band = bandOfCk(*s.Ck, *s.CT, Unom);
    else if (!steps.empty())
        p.Band = DefaultBandShare * *std::min_element(steps.begin(), steps.end());
    p.Delay = s.Delay.value_or(DefaultDelay);
    p.Reclose = s.Reclose.value_or(DefaultReclose);
    p.Life = s.Life.value_or(DefaultLife);
    p.CT = s.CT;
    if (s.Ck)
        p.Ck = s.Ck;
    else if (s.CT && *s.CT > 0 && p.Band > 0)
        p.Ck = ckOfBand(p.Band, *s.CT, Unom);
    return p;
}

std::optional<ControllerProblem> checkControllerSettings(const ControllerSettings &s, double Qk, double Unom)
{
    const auto problem = [](const char *field, const QString &message) {
        return ControllerProblem{QLatin1String(field), message};
    };
    if (s.Cos_target && !(*s.Cos_target >= MinCosTarget && *s.Cos_target <= 1))
        return problem("Cos_target", QStringLiteral("Значение поля \"Cos_target\" (%1) должно быть от 0,7 до 1.")
                                         .arg(numberText(*s.Cos_target)));
    if (s.Band && s.Ck)
        return problem("Ck", QStringLiteral("Порог регулятора задается либо в квар (поле \"Band\"), либо через C/k "
                                            "(поля \"Ck\" и \"CT\"), но не обоими способами."));
    if (s.Ck && !s.CT)
        return problem("CT", QStringLiteral("Для C/k (%1 А) нужно указать первичный ток трансформатора тока "
                                            "(поле \"CT\").")
                                 .arg(numberText(*s.Ck)));
    if (s.Ck && !(*s.Ck > 0))
        return problem("Ck",
                       QStringLiteral("Значение поля \"Ck\" (%1 А) должно быть больше 0.").arg(numberText(*s.Ck)));
    if (s.CT && !(*s.CT > 0))
        return problem("CT",
                       QStringLiteral("Значение поля \"CT\" (%1 А) должно быть больше 0.").arg(numberText(*s.CT)));
    if (s.Band || s.Ck) {
        const double band = s.Band ? *s.Band : bandOfCk(*s.Ck, *s.CT, Unom);
        if (!(band > 0 && band <= Qk)) {
            const QString given =
                s.Band ? QString() : QStringLiteral(" по C/k %1 А и CT %2 А").arg(numberText(*s.Ck), numberText(*s.CT));
            return problem(s.Band ? "Band" : "Ck",
                           QStringLiteral("Порог регулятора \"Band\"%1 (%2 квар) должен быть больше 0 и не больше "
                                          "мощности установки (%3 квар).")
                               .arg(given, numberText(R(band, 2)), numberText(Qk)));
        }
    }
    for (const auto &[field, value] : {std::pair{"Delay", s.Delay}, std::pair{"Reclose", s.Reclose}})
        if (value && !(*value >= 0 && *value <= MaxControllerSeconds))
            return problem(field, QStringLiteral("Значение поля \"%1\" (%2 с) должно быть от 0 до 3600 с.")
                                      .arg(QLatin1String(field), numberText(*value)));
    if (s.Life && !(*s.Life >= MinLife && *s.Life <= 1e9 && std::floor(*s.Life) == *s.Life))
        return problem("Life", QStringLiteral("Значение поля \"Life\" (%1) должно быть целым числом коммутаций не "
                                              "меньше 1000.")
                                   .arg(numberText(*s.Life)));
    return std::nullopt;
}

std::vector<double> controllerSteps(const std::vector<ModuleGroup> &rows, double Qfix, double *fixed)
{
    std::vector<double> powers;
    for (const ModuleGroup &g : rows)
        for (int i = 0; i < g.count; ++i)
            powers.push_back(g.power);
    // The fixed part takes the smallest modules first, as the mode does: by power, the later step
    // first among equal ones.
    std::vector<size_t> order(powers.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return powers[x] > powers[y]; });
    std::vector<bool> kept(powers.size(), true);
    double sum = 0;
    for (auto i = order.rbegin(); Qfix > 0 && i != order.rend(); ++i) {
        const double next = sum + powers[*i];
        if (!(next <= Qfix || std::abs(next - Qfix) <= 1e-9 * std::max(1.0, Qfix)))
            break;
        sum = next;
        kept[*i] = false;
    }
    if (fixed)
        *fixed = sum;
    std::vector<double> steps;
    for (size_t i = 0; i < powers.size(); ++i)
        if (kept[i])
            steps.push_back(powers[i]);
    return steps;
}

int ControllerResult::busiestClosings() const
{
    int most = 0;
    for (const ControllerStepResult &s : steps)
        most = std::max(most, s.Closings_day);
    return most;
}

ControllerResult simulateController(const ControllerInput &in)
{
    ControllerResult out;
    Simulation(in).run(out);
    return out;
}

} // namespace korvan
