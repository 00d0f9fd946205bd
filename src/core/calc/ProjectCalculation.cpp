#include "core/calc/ProjectCalculation.h"

#include "core/calc/Numbers.h"

namespace korvan {

std::optional<VariantTotals> variantTotalsOf(const std::vector<CompensatedValues> &periods,
                                             const StoredProjectTotals &project, const VariantInput &variant,
                                             const DayCounts &days)
{
    std::vector<StoredCompensatedPeriod> stored;
    stored.reserve(periods.size());
    for (const CompensatedValues &v : periods)
        stored.push_back({v.Wakp, v.Wak, v.Wqk, v.Wsk, v.PayWak, v.PayWqk, v.PayWsk});
    return computeVariantTotals(stored, project, variant, days);
}

namespace {

// The periods' values and the totals of a graph without compensation.
std::optional<ProjectTotals> graphTotals(const std::vector<LoadPeriod> &graph, const TariffInput &tariff,
                                         const DayCounts &days, std::vector<PeriodValues> *values = nullptr)
{
    std::vector<StoredPeriod> stored;
    stored.reserve(graph.size());
    for (const LoadPeriod &p : graph) {
        const PeriodValues v = computePeriod(p, tariff);
        if (values)
            values->push_back(v);
        stored.push_back({p.T1, p.T2, p.Q, v.Wa, v.Wq, v.Ws, v.PayWa, v.PayWq, v.PayWs});
    }
    return computeProjectTotals(stored, days);
}

// A variant over a graph it was not built on: its mode switches its modules on in each period.
std::optional<VariantTotals> variantOverGraph(const VariantCalculationInput &variant,
                                              const std::vector<LoadPeriod> &graph, const StoredProjectTotals &project,
                                              const TariffInput &tariff, const DayCounts &days)
{
    std::vector<CompensatedValues> periods;
    periods.reserve(graph.size());
    SwitchedList switched;
    for (const LoadPeriod &p : graph) {
        double qku = 0;
        if (variant.mode) {
            switched.clear();
            qku = SelectModules(*variant.mode, variant.modules, switched, p.P, p.Q).value_or(0);
        }
        periods.push_back(computeCompensatedPeriod({p, qku}, variant.variant, tariff));
    }
    return variantTotalsOf(periods, project, variant.variant, days);
}

// The yearly values as the sums of the months' values.
void yearOfMonths(ProjectTotals &t, const std::vector<BillMonth> &months)
{
    double wa = 0, wq = 0, ws = 0, pa = 0, pq = 0, ps = 0;
    for (const BillMonth &m : months) {
        wa += m.project.Wa_m;
        wq += m.project.Wq_m;
        ws += m.project.Ws_m;
        pa += m.project.PayWa_m;
        pq += m.project.PayWq_m;
        ps += m.project.PayWs_m;
    }
    t.Wa_g = R(wa, 2);
    t.Wq_g = R(wq, 2);
    t.Ws_g = R(ws, 2);
    t.PayWa_g = R(pa, 2);
    t.PayWq_g = R(pq, 2);
    t.PayWs_g = R(ps, 2);
}

YearSums variantYearOfMonths(const std::vector<BillMonth> &months, size_t variant)
{
    YearSums sums;
    for (const BillMonth &m : months) {
        const std::optional<VariantTotals> &v = m.variants[variant];
        if (!v)
            continue;
        sums.Wp += v->Wp_m;
        sums.Wq += v->Wq_m;
        sums.Ws += v->Ws_m;
        sums.PayWp += v->PayWp_m;
        sums.PayWq += v->PayWq_m;
        sums.PayWs += v->PayWs_m;
    }
    return sums;
}

} // namespace

std::vector<BillMonth> computeBillMonths(const ProjectCalculationInput &in, const std::vector<Bill> &bills,
                                         const std::vector<LoadPeriod> &typical)
{
    std::vector<BillMonth> months;
    if (typical.empty())
        return months;
    months.reserve(bills.size());
    for (const Bill &bill : bills) {
        const std::vector<LoadPeriod> graph = billGraph(bill, typical);
        // A month's figures are its day's times its own days.
        const DayCounts days{bill.Days, bill.Days};
        BillMonth &m = months.emplace_back();
        m.bill = bill;
        m.project = *graphTotals(graph, in.tariff, days);
        const StoredProjectTotals project = storedTotals(m.project);
        m.variants.reserve(in.variants.size());
        for (const VariantCalculationInput &variant : in.variants)
            m.variants.push_back(variantOverGraph(variant, graph, project, in.tariff, days));
    }
    return months;
}

ProjectCalculation calculateProject(const ProjectCalculationInput &in)
{
    ProjectCalculation out;
    const bool yearly = in.year && !in.periods.empty() && !in.year->typical.empty();
    // With a year of bills the monthly columns are the basis month's.
    const DayCounts days = yearly ? DayCounts{in.year->basisDays, double(in.tariff.YearDay)} : dayCountsOf(in.tariff);
    out.periods.reserve(in.periods.size());
    out.totals = graphTotals(in.periods, in.tariff, days, &out.periods);
    if (yearly) {
        out.months = computeBillMonths(in, in.year->months, in.year->typical);
        yearOfMonths(*out.totals, out.months);
    }
    // The savings are taken against the totals just worked out; a project without periods keeps
    // the ones it has.
    const StoredProjectTotals project = out.totals ? storedTotals(*out.totals) : in.stored;

    out.variants.reserve(in.variants.size());
    for (size_t i = 0; i < in.variants.size(); ++i) {
        const VariantCalculationInput &variant = in.variants[i];
        VariantCalculation &v = out.variants.emplace_back();
        v.periods.reserve(variant.periods.size());
        for (const CompensatedInput &p : variant.periods)
            v.periods.push_back(computeCompensatedPeriod(p, variant.variant, in.tariff));
        v.totals = variantTotalsOf(v.periods, project, variant.variant, days);
        if (yearly && v.totals)
            setVariantYear(*v.totals, variantYearOfMonths(out.months, i), project, variant.variant);
    }
    return out;
}

void setBillYear(CandidateProject &project, const BillYear &year)
{
    project.months.clear();
    for (const Bill &bill : year.months)
        project.months.push_back({billGraph(bill, year.typical), bill.Days});
    project.basisDays = year.basisDays;
}

} // namespace korvan
