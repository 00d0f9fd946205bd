#include "core/calc/ProjectCalculation.h"

#include "core/calc/Numbers.h"

namespace korvan {

namespace {

std::optional<DayPayments> paymentsOf(const DayBill *bill)
{
    if (!bill)
        return std::nullopt;
    return DayPayments{bill->PayA, bill->PayQ, bill->Pay};
}

// A period's money columns as its share of the bill: rounded as every money column is, and the
// total as the sum of the two rounded parts; unrounded for the day's sums.
void shareMoney(const PeriodBill &share, double &payA, double &payQ, double &payS, double &exactA, double &exactQ,
                double &exactS)
{
    payA = R(share.PayA, 2);
    payQ = R(share.PayQ, 2);
    payS = R(payA + payQ, 2);
    exactA = share.PayA;
    exactQ = share.PayQ;
    exactS = share.PayA + share.PayQ;
}

// The periods' values and the totals of a graph without compensation; under billing rules its
// money is the day's bill's.
std::optional<ProjectTotals> graphTotals(const std::vector<LoadPeriod> &graph, const ProjectCalculationInput &in,
                                         const DayCounts &days, std::vector<PeriodValues> &values,
                                         std::optional<DayBill> &bill)
{
    // Behind a meter on the high-voltage side the day is billed with the transformer's part.
    std::vector<LoadPeriod> meteredGraph;
    if (in.meter) {
        meteredGraph.reserve(graph.size());
        for (const LoadPeriod &p : graph)
            meteredGraph.push_back(meteredBefore(*in.meter, p));
    }
    const std::vector<LoadPeriod> &billed = in.meter ? meteredGraph : graph;
    values.reserve(graph.size());
    for (const LoadPeriod &p : billed)
        values.push_back(computePeriod(p, in.tariff));
    if (in.billing.isSet()) {
        bill = uncompensatedBill(billed, values, in.billing, in.tariff);
        for (size_t i = 0; i < values.size(); ++i) {
            PeriodValues &v = values[i];
            shareMoney(bill->periods[i], v.PayWa, v.PayWq, v.PayWs, v.exact.PayWa, v.exact.PayWq, v.exact.PayWs);
        }
    }
    std::vector<StoredPeriod> stored;
    stored.reserve(graph.size());
    for (size_t i = 0; i < graph.size(); ++i) {
        const LoadPeriod &p = graph[i];
        const PeriodSums &e = values[i].exact;
        stored.push_back({p.T1, p.T2, p.Q, e.Wa, e.Wq, e.Ws, e.PayWa, e.PayWq, e.PayWs});
    }
    return computeProjectTotals(stored, days, paymentsOf(bill ? &*bill : nullptr));
}

// A variant's compensated periods and totals; under billing rules its money is the day's bill's.
std::optional<VariantTotals> variantDay(const VariantInput &variant, const std::vector<CompensatedInput> &periods,
                                        const StoredProjectTotals &project, const ProjectCalculationInput &in,
                                        const DayCounts &days, std::vector<CompensatedValues> &values,
                                        std::optional<DayBill> &bill)
{
    std::vector<CompensatedInput> meteredPeriods;
    if (in.meter) {
        meteredPeriods.reserve(periods.size());
        for (const CompensatedInput &p : periods)
            meteredPeriods.push_back({meteredAfter(*in.meter, p, p.Qku, variant.Pp), p.Qku});
    }
    const std::vector<CompensatedInput> &billed = in.meter ? meteredPeriods : periods;
    values.reserve(periods.size());
    for (const CompensatedInput &p : billed)
        values.push_back(computeCompensatedPeriod(p, variant, in.tariff));
    if (in.billing.isSet()) {
        bill = compensatedBill(billed, values, in.billing, in.tariff);
        for (size_t i = 0; i < values.size(); ++i) {
            CompensatedValues &v = values[i];
            shareMoney(bill->periods[i], v.PayWak, v.PayWqk, v.PayWsk, v.exact.PayWak, v.exact.PayWqk, v.exact.PayWsk);
        }
    }
    return variantTotalsOf(values, project, variant, days, bill ? &*bill : nullptr);
}

// A variant over a graph it was not built on: its mode switches its modules on in each period.
std::optional<VariantTotals> variantOverGraph(const VariantCalculationInput &variant,
                                              const std::vector<LoadPeriod> &graph, const StoredProjectTotals &project,
                                              const ProjectCalculationInput &in, const DayCounts &days)
{
    std::vector<CompensatedInput> periods;
    periods.reserve(graph.size());
    SwitchedList switched;
    for (const LoadPeriod &p : graph) {
        double qku = 0;
        if (variant.mode) {
            switched.clear();
            qku = SelectModules(*variant.mode, variant.modules, switched, p.P, p.Q).value_or(0);
        }
        periods.push_back({p, qku});
    }
    std::vector<CompensatedValues> values;
    std::optional<DayBill> bill;
    return variantDay(variant.variant, periods, project, in, days, values, bill);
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

DayBill uncompensatedBill(const std::vector<LoadPeriod> &periods, const std::vector<PeriodValues> &values,
                          const BillingRules &rules, const TariffInput &tariff)
{
    std::vector<BillPeriod> day;
    day.reserve(periods.size());
    for (size_t i = 0; i < periods.size(); ++i)
        day.push_back({periods[i].T1, periods[i].T2, values[i].exact.Wa, periods[i].Q});
    return computeDayBill(day, rules, tariff.Tarif_a, tariff.Tarif_q);
}

DayBill compensatedBill(const std::vector<CompensatedInput> &periods, const std::vector<CompensatedValues> &values,
                        const BillingRules &rules, const TariffInput &tariff)
{
    std::vector<BillPeriod> day;
    day.reserve(periods.size());
    for (size_t i = 0; i < periods.size(); ++i)
        day.push_back({periods[i].T1, periods[i].T2, values[i].exact.Wak, values[i].Q1});
    return computeDayBill(day, rules, tariff.Tarif_a, tariff.Tarif_q);
}

std::optional<VariantTotals> variantTotalsOf(const std::vector<CompensatedValues> &periods,
                                             const StoredProjectTotals &project, const VariantInput &variant,
                                             const DayCounts &days, const DayBill *bill)
{
    std::vector<StoredCompensatedPeriod> stored;
    stored.reserve(periods.size());
    for (const CompensatedValues &v : periods) {
        const CompensatedSums &e = v.exact;
        stored.push_back({e.Wakp, e.Wak, e.Wqk, e.Wsk, e.PayWak, e.PayWqk, e.PayWsk});
    }
    return computeVariantTotals(stored, project, variant, days, paymentsOf(bill));
}

std::vector<BillMonth> computeBillMonths(const ProjectCalculationInput &in, const std::vector<Bill> &bills,
                                         const std::vector<LoadPeriod> &typical)
{
    std::vector<BillMonth> months;
    if (typical.empty())
        return months;
    months.reserve(bills.size());
    for (const Bill &bill : bills) {
        const std::vector<LoadPeriod> graph = billGraph(bill, typical);
        // A month's figures are its day's times its own days, its day paid as the project's is.
        const DayCounts days{bill.Days, bill.Days};
        BillMonth &m = months.emplace_back();
        m.bill = bill;
        std::vector<PeriodValues> values;
        std::optional<DayBill> dayBill;
        m.project = *graphTotals(graph, in, days, values, dayBill);
        const StoredProjectTotals project = storedTotals(m.project);
        m.variants.reserve(in.variants.size());
        for (const VariantCalculationInput &variant : in.variants)
            m.variants.push_back(variantOverGraph(variant, graph, project, in, days));
    }
    return months;
}

ProjectCalculation calculateProject(const ProjectCalculationInput &in)
{
    ProjectCalculation out;
    const bool yearly = in.year && !in.periods.empty() && !in.year->typical.empty();
    // With a year of bills the monthly columns are the basis month's.
    const DayCounts days = yearly ? DayCounts{in.year->basisDays, double(in.tariff.YearDay)} : dayCountsOf(in.tariff);
    out.totals = graphTotals(in.periods, in, days, out.periods, out.bill);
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
        v.totals = variantDay(variant.variant, variant.periods, project, in, days, v.periods, v.bill);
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
