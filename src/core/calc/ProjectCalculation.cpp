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
// total as the sum of the two rounded parts.
void shareMoney(const PeriodBill &share, double &payA, double &payQ, double &payS)
{
    payA = R(share.PayA, 2);
    payQ = R(share.PayQ, 2);
    payS = R(payA + payQ, 2);
}

} // namespace

DayBill uncompensatedBill(const std::vector<LoadPeriod> &periods, const std::vector<PeriodValues> &values,
                          const BillingRules &rules, const TariffInput &tariff)
{
    std::vector<BillPeriod> day;
    day.reserve(periods.size());
    for (size_t i = 0; i < periods.size(); ++i)
        day.push_back({periods[i].T1, periods[i].T2, values[i].Wa, periods[i].Q});
    return computeDayBill(day, rules, tariff.Tarif_a, tariff.Tarif_q);
}

DayBill compensatedBill(const std::vector<CompensatedInput> &periods, const std::vector<CompensatedValues> &values,
                        const BillingRules &rules, const TariffInput &tariff)
{
    std::vector<BillPeriod> day;
    day.reserve(periods.size());
    for (size_t i = 0; i < periods.size(); ++i)
        day.push_back({periods[i].T1, periods[i].T2, values[i].Wak, values[i].Q1});
    return computeDayBill(day, rules, tariff.Tarif_a, tariff.Tarif_q);
}

std::optional<VariantTotals> variantTotalsOf(const std::vector<CompensatedValues> &periods,
                                             const StoredProjectTotals &project, const TariffInput &tariff,
                                             const VariantInput &variant, const DayBill *bill)
{
    std::vector<StoredCompensatedPeriod> stored;
    stored.reserve(periods.size());
    for (const CompensatedValues &v : periods)
        stored.push_back({v.Wakp, v.Wak, v.Wqk, v.Wsk, v.PayWak, v.PayWqk, v.PayWsk});
    return computeVariantTotals(stored, project, tariff, variant, paymentsOf(bill));
}

ProjectCalculation calculateProject(const ProjectCalculationInput &in)
{
    ProjectCalculation out;
    const bool billed = in.billing.isSet();
    out.periods.reserve(in.periods.size());
    for (const LoadPeriod &p : in.periods)
        out.periods.push_back(computePeriod(p, in.tariff));
    if (billed) {
        out.bill = uncompensatedBill(in.periods, out.periods, in.billing, in.tariff);
        for (size_t i = 0; i < out.periods.size(); ++i) {
            PeriodValues &v = out.periods[i];
            shareMoney(out.bill->periods[i], v.PayWa, v.PayWq, v.PayWs);
        }
    }
    std::vector<StoredPeriod> stored;
    stored.reserve(in.periods.size());
    for (size_t i = 0; i < in.periods.size(); ++i) {
        const LoadPeriod &p = in.periods[i];
        const PeriodValues &v = out.periods[i];
        stored.push_back({p.T1, p.T2, p.Q, v.Wa, v.Wq, v.Ws, v.PayWa, v.PayWq, v.PayWs});
    }
    out.totals = computeProjectTotals(stored, in.tariff, paymentsOf(out.bill ? &*out.bill : nullptr));
    // The savings are taken against the totals just worked out; a project without periods keeps
    // the ones it has.
    const StoredProjectTotals project = out.totals ? storedTotals(*out.totals) : in.stored;

    out.variants.reserve(in.variants.size());
    for (const VariantCalculationInput &variant : in.variants) {
        VariantCalculation &v = out.variants.emplace_back();
        v.periods.reserve(variant.periods.size());
        for (const CompensatedInput &p : variant.periods)
            v.periods.push_back(computeCompensatedPeriod(p, variant.variant, in.tariff));
        if (billed) {
            v.bill = compensatedBill(variant.periods, v.periods, in.billing, in.tariff);
            for (size_t i = 0; i < v.periods.size(); ++i) {
                CompensatedValues &c = v.periods[i];
                shareMoney(v.bill->periods[i], c.PayWak, c.PayWqk, c.PayWsk);
            }
        }
        v.totals = variantTotalsOf(v.periods, project, in.tariff, variant.variant, v.bill ? &*v.bill : nullptr);
    }
    return out;
}

} // namespace korvan
