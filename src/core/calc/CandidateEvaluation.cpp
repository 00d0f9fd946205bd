#include "core/calc/CandidateEvaluation.h"

#include "core/calc/Numbers.h"

#include <cmath>

namespace korvan {

namespace {

CandidateOutcome failed(CandidateFailure::Kind kind, int period = -1)
{
    CandidateOutcome out;
    out.failure = {kind, period};
    return out;
}

double uncompensatedCurrent(const LoadPeriod &p) { return lineCurrent(apparentPower(p.P, p.Q)); }

} // namespace

std::optional<int> periodWithoutCurrent(const std::vector<LoadPeriod> &periods)
{
    for (size_t i = 0; i < periods.size(); ++i)
        if (uncompensatedCurrent(periods[i]) == 0.0)
            return int(i);
    return std::nullopt;
}

namespace {

// The sums of one day of a graph with the candidate's modules switched on: of the periods'
// unrounded energies and money, as a variant's day sums them.
struct CandidateDay {
    double qmin = -1, qmax = 0, cmin = -1, cmax = 0; // -1 and 0: no value yet
    double sWak = 0, sWqk = 0, sWsk = 0, payWsk = 0;
    std::vector<ResonancePeriod> periods;
};

std::optional<CandidateFailure> evaluateDay(const std::vector<LoadPeriod> &graph, const CandidateSettings &settings,
                                            const TariffInput &tariff, const BillingRules &billing,
                                            const std::optional<HighVoltageMeter> &meter, CandidateDay &day)
{
    double sPayWak = 0, sPayWqk = 0;
    SwitchedList switched;
    std::vector<BillPeriod> billPeriods;
    for (size_t i = 0; i < graph.size(); ++i) {
        const LoadPeriod &p = graph[i];
        switched.clear();
        const std::optional<double> selected = SelectModules(settings.mode, settings.modules, switched, p.P, p.Q);
        if (!selected)
            return CandidateFailure{CandidateFailure::MissingMode, -1};
        const double qku = *selected;
        if (day.qmin == -1 || day.qmin > qku)
            day.qmin = qku;
        if (day.qmax == 0 || day.qmax < qku)
            day.qmax = qku;

        const double t = p.T2 - p.T1;
        day.periods.push_back({p.T1, p.T2, qku, p.Q - qku});
        // Behind a meter on the high-voltage side the period is billed with the transformer's part.
        const LoadPeriod m = meter ? meteredAfter(*meter, p, qku, settings.Pp) : p;
        const double q1 = m.Q - qku; // not rounded here, unlike a variant's period
        const double wa = t * m.P;
        const double i0 = uncompensatedCurrent(m);
        if (i0 == 0.0)
            return CandidateFailure{CandidateFailure::ZeroCurrent, int(i)};
        // Energy lost in the modules switched on over the period, as for a variant.
        const double wakp = settings.Pp * qku * t;
        const double ik = lineCurrent(apparentPower(m.P, q1));
        const double wak = wa - wa * settings.Kp * (i0 * i0 - ik * ik) / (i0 * i0) + wakp;
        const double wqk = t * q1;
        const double wsk = std::sqrt(wak * wak + wqk * wqk);
        // A period without energy has no cos(f); a small one has, however short the period.
        if (wsk == 0.0)
            return CandidateFailure{CandidateFailure::ZeroPeriodEnergy, int(i)};
        const double c = R(wak / wsk, 2);

        billPeriods.push_back({p.T1, p.T2, wak, q1});
        day.sWak += wak;
        day.sWqk += wqk;
        day.sWsk += wsk;
        sPayWak += tariff.Tarif_a * wak;
        sPayWqk += tariff.Tarif_q * wqk;
        if (day.cmin == -1 || day.cmin > c)
            day.cmin = c;
        if (day.cmax == 0 || day.cmax < c)
            day.cmax = c;
    }
    // Every period has Wsk > 0, so the day has too; the active energy may still cancel out.
    if (day.sWak == 0.0)
        return CandidateFailure{CandidateFailure::ZeroActiveEnergy, -1};
    day.payWsk = billing.isSet() ? computeDayBill(billPeriods, billing, tariff.Tarif_a, tariff.Tarif_q).pay()
                                 : sPayWak + sPayWqk;
    return std::nullopt;
}

} // namespace

CandidateOutcome evaluateCandidate(const CandidateProject &project, const CandidateSettings &settings)
{
    if (project.periods.empty())
        return failed(CandidateFailure::NoPeriods);
    const TariffInput &tariff = project.tariff;
    CandidateDay day;
    if (const auto failure = evaluateDay(project.periods, settings, tariff, project.billing, project.meter, day))
        return failed(failure->kind, failure->period);

    // The month's and the year's payment with the candidate: the day's unrounded sum times the
    // days, or with a year of bills the basis month's and the sum of the twelve months'.
    double monthPay = R(tariff.MonthDay * day.payWsk, 2);
    double yearPay = R(tariff.YearDay * day.payWsk, 2);
    if (!project.months.empty()) {
        monthPay = R(project.basisDays * day.payWsk, 2);
        double sum = 0;
        for (const CandidateMonth &month : project.months) {
            CandidateDay monthDay;
            if (const auto failure =
                    evaluateDay(month.periods, settings, tariff, project.billing, project.meter, monthDay))
                return failed(failure->kind, -1);
            sum += R(month.days * monthDay.payWsk, 2);
        }
        yearPay = R(sum, 2);
    }

    CandidateValues v;
    v.Qku_min = day.qmin;
    v.Qku_max = day.qmax;
    v.Cosf_min = day.cmin;
    v.Cosf_max = day.cmax;
    v.Cosf_sr = R(day.sWak / day.sWsk, 3);
    v.Tgf_sr = R(day.sWqk / day.sWak, 3);
    v.DSWsk = R(project.PayWs - R(day.payWsk, 2), 2);
    v.DSWskm = R(project.PayWs_m - monthPay, 2);
    v.DSWskg = R(project.PayWs_g - yearPay, 2);
    if (settings.Cena && v.DSWskg != 0.0)
        v.Srok = R(*settings.Cena / v.DSWskg, 2);

    if (project.supply && project.transformer) {
        std::vector<TransformerPeriod> through;
        through.reserve(project.periods.size());
        for (size_t i = 0; i < project.periods.size(); ++i) {
            const LoadPeriod &p = project.periods[i];
            through.push_back(lowVoltageSide(p.T1, p.T2, p.P, p.Q, day.periods[i].Qku, settings.Pp));
        }
        v.transformer = computeTransformer(*project.supply, *project.transformer, through, project.billing,
                                           tariff.Tarif_a, tariff.YearDay);
        v.transformer->periods.clear();
    }
    v.periods = std::move(day.periods);
    CandidateOutcome out;
    out.values = v;
    return out;
}

} // namespace korvan
