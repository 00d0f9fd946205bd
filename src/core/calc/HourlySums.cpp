#include "core/calc/HourlySums.h"

#include "core/calc/Numbers.h"

#include <cmath>

namespace korvan {

namespace {

// The hour a period starts in; a start a hair below the whole hour (k / 60 * 60) belongs to it.
int hourOf(double t) { return int(std::floor(t + 1e-9)); }

// The powers of an hour's averages as a period shows them: S and I rounded, cos(f) and tg(f)
// from the rounded S.
void setPowers(double P, double Q, double &S, double &I, std::optional<double> &Cosf, std::optional<double> &Tgf)
{
    S = apparentPower(P, Q);
    I = lineCurrent(S);
    Cosf = roundedRatio(P, S, 3);
    Tgf = roundedRatio(Q, P, 3);
}

} // namespace

bool readByTheHour(const std::vector<LoadPeriod> &periods)
{
    bool shorter = false;
    for (const LoadPeriod &p : periods) {
        // A period over a clock hour's end would make its hours' sums no hour's.
        if (hourOf(p.T1) != hourOf(p.T2 - 2e-9))
            return false;
        shorter = shorter || p.T2 - p.T1 < 1 - 1e-9;
    }
    return shorter;
}

std::vector<HourSpan> hourSpans(const std::vector<LoadPeriod> &periods)
{
    std::vector<HourSpan> spans;
    for (size_t i = 0; i < periods.size(); ++i) {
        const LoadPeriod &p = periods[i];
        if (spans.empty() || hourOf(p.T1) != hourOf(periods[spans.back().first].T1)) {
            spans.push_back({p.T1, p.T2, i, 1});
            continue;
        }
        HourSpan &h = spans.back();
        h.T2 = p.T2;
        ++h.count;
    }
    return spans;
}

std::vector<LoadHour> loadHours(const std::vector<LoadPeriod> &periods, const std::vector<PeriodValues> &values)
{
    std::vector<LoadHour> hours;
    for (const HourSpan &span : hourSpans(periods)) {
        LoadHour &h = hours.emplace_back();
        h.span = span;
        PeriodSums &e = h.values.exact;
        double time = 0;
        for (size_t i = span.first; i < span.first + span.count; ++i) {
            const PeriodSums &p = values[i].exact;
            e.Wa += p.Wa;
            e.Wq += p.Wq;
            e.Ws += p.Ws;
            e.PayWa += p.PayWa;
            e.PayWq += p.PayWq;
            e.PayWs += p.PayWs;
            time += periods[i].T2 - periods[i].T1;
        }
        if (time > 0) {
            h.P = e.Wa / time;
            h.Q = e.Wq / time;
        }
        PeriodValues &v = h.values;
        setPowers(h.P, h.Q, v.S, v.I, v.Cosf, v.Tgf);
        v.Wa = R(e.Wa, 2);
        v.Wq = R(e.Wq, 2);
        v.Ws = R(e.Ws, 2);
        v.PayWa = R(e.PayWa, 2);
        v.PayWq = R(e.PayWq, 2);
        v.PayWs = R(e.PayWs, 2);
    }
    return hours;
}

std::vector<CompensatedHour> compensatedHours(const std::vector<CompensatedInput> &periods,
                                              const std::vector<CompensatedValues> &values)
{
    std::vector<LoadPeriod> graph(periods.begin(), periods.end());
    std::vector<CompensatedHour> hours;
    for (const HourSpan &span : hourSpans(graph)) {
        CompensatedHour &h = hours.emplace_back();
        h.span = span;
        CompensatedSums &e = h.values.exact;
        double time = 0, wa = 0, wq = 0, qku = 0, wq1 = 0;
        for (size_t i = span.first; i < span.first + span.count; ++i) {
            const CompensatedSums &p = values[i].exact;
            const double t = periods[i].T2 - periods[i].T1;
            e.Wakp += p.Wakp;
            e.Wak += p.Wak;
            e.Wqk += p.Wqk;
            e.Wsk += p.Wsk;
            e.PayWak += p.PayWak;
            e.PayWqk += p.PayWqk;
            e.PayWsk += p.PayWsk;
            time += t;
            wa += periods[i].P * t;
            wq += periods[i].Q * t;
            qku += periods[i].Qku * t;
            wq1 += values[i].Q1 * t;
        }
        CompensatedValues &v = h.values;
        if (time > 0) {
            h.P = wa / time;
            h.Q = wq / time;
            h.Qku = qku / time;
            v.Q1 = wq1 / time;
        }
        setPowers(h.P, v.Q1, v.S, v.I, v.Cosf, v.Tgf);
        v.Wakp = R(e.Wakp, 2);
        v.Wak = R(e.Wak, 2);
        v.Wqk = R(e.Wqk, 2);
        v.Wsk = R(e.Wsk, 2);
        v.PayWak = R(e.PayWak, 2);
        v.PayWqk = R(e.PayWqk, 2);
        v.PayWsk = R(e.PayWsk, 2);
    }
    return hours;
}

} // namespace korvan
