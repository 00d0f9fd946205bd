#pragma once

#include "core/calc/Billing.h"
#include "core/calc/Compensation.h"

#include <optional>
#include <vector>

namespace korvan {

// Every derived value of a project from its inputs alone: the load periods' values and the
// project's totals, then each variant's compensated periods, totals, savings and payback against
// those totals. Pure: the store reads a project into this value, and writes back what comes out.

struct VariantCalculationInput {
    VariantInput variant;                  // losses, cable coefficient, price, the stored payback
    std::vector<CompensatedInput> periods; // in key order, with the power switched on in each
};

struct ProjectCalculationInput {
    TariffInput tariff;
    std::vector<LoadPeriod> periods; // in key order
    StoredProjectTotals stored;      // the project's totals as stored: kept without periods
    std::vector<VariantCalculationInput> variants;
    BillingRules billing; // none set: the periods' money is summed as it always was
};

struct VariantCalculation {
    std::vector<CompensatedValues> periods;
    std::optional<VariantTotals> totals; // none without periods: the stored totals stay
    std::optional<DayBill> bill;         // under billing rules
};

struct ProjectCalculation {
    std::vector<PeriodValues> periods;
    std::optional<ProjectTotals> totals; // none without periods: the stored totals stay
    std::vector<VariantCalculation> variants;
    std::optional<DayBill> bill; // the day without compensation, under billing rules
};

ProjectCalculation calculateProject(const ProjectCalculationInput &in);

// The totals of a variant from its computed periods, against the project's totals; under billing
// rules (`bill` given) with the money of the day's bill.
std::optional<VariantTotals> variantTotalsOf(const std::vector<CompensatedValues> &periods,
                                             const StoredProjectTotals &project, const TariffInput &tariff,
                                             const VariantInput &variant, const DayBill *bill = nullptr);

// The bill of a day without compensation (Q as it is) or with it (Q1 and the energy with losses).
DayBill uncompensatedBill(const std::vector<LoadPeriod> &periods, const std::vector<PeriodValues> &values,
                          const BillingRules &rules, const TariffInput &tariff);
DayBill compensatedBill(const std::vector<CompensatedInput> &periods, const std::vector<CompensatedValues> &values,
                        const BillingRules &rules, const TariffInput &tariff);

} // namespace korvan
