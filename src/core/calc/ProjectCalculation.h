#pragma once

#include "core/calc/Billing.h"
#include "core/calc/Bills.h"
#include "core/calc/CandidateEvaluation.h"
#include "core/calc/Compensation.h"
#include "core/calc/ModuleSwitching.h"
#include "core/calc/Transformer.h"

#include <optional>
#include <vector>

namespace korvan {

// Every derived value of a project from its inputs alone: the load periods' values and the
// project's totals, then each variant's compensated periods, totals, savings and payback against
// those totals. Pure: the store reads a project into this value, and writes back what comes out.

struct VariantCalculationInput {
    VariantInput variant;                  // losses, cable coefficient, price, the stored payback
    std::vector<CompensatedInput> periods; // in key order, with the power switched on in each
    // What the variant switches on over another graph (a month of the bills): its modules and
    // its mode; without a mode nothing is switched on, as in its own periods.
    ModuleList modules;
    std::optional<ModeSettings> mode;
};

// The year as the sum of twelve months of bills, each month over the typical graph scaled to its
// bill and its days. The project's own graph is that of the basis bill, whose days the monthly
// columns take.
struct BillYear {
    std::vector<LoadPeriod> typical; // per cent of its maxima
    std::vector<Bill> months;        // in month order
    double basisDays = 0;
};

struct ProjectCalculationInput {
    TariffInput tariff;
    std::vector<LoadPeriod> periods; // in key order
    StoredProjectTotals stored;      // the project's totals as stored: kept without periods
    std::vector<VariantCalculationInput> variants;
    std::optional<BillYear> year; // none: the year is one day times YearDay
    BillingRules billing;         // none set: the periods' money is summed as it always was
    // A meter on the transformer's high-voltage side: every day is billed with its losses and
    // reactive power; none: on the low-voltage side, as it always was.
    std::optional<HighVoltageMeter> meter;
};

// One month of bills: the project's and each variant's figures over that month's graph, the
// monthly values (_m) and the savings being the month's.
struct BillMonth {
    Bill bill;
    ProjectTotals project;
    std::vector<std::optional<VariantTotals>> variants;
};

// The months of the bills over the typical graph, without and with each variant (whose mode runs
// on each month's graph). Nothing when the typical graph is empty.
std::vector<BillMonth> computeBillMonths(const ProjectCalculationInput &in, const std::vector<Bill> &bills,
                                         const std::vector<LoadPeriod> &typical);

struct VariantCalculation {
    std::vector<CompensatedValues> periods;
    std::optional<VariantTotals> totals; // none without periods: the stored totals stay
    std::optional<DayBill> bill;         // under billing rules
};

struct ProjectCalculation {
    std::vector<PeriodValues> periods;
    std::optional<ProjectTotals> totals; // none without periods: the stored totals stay
    std::vector<VariantCalculation> variants;
    std::vector<BillMonth> months; // the twelve months of a year of bills
    std::optional<DayBill> bill;   // the day without compensation, under billing rules
};

ProjectCalculation calculateProject(const ProjectCalculationInput &in);

// The months of a year of bills for the evaluation of candidate installations.
void setBillYear(CandidateProject &project, const BillYear &year);

// The totals of a variant from its computed periods, against the project's totals; under billing
// rules (`bill` given) with the money of the day's bill.
std::optional<VariantTotals> variantTotalsOf(const std::vector<CompensatedValues> &periods,
                                             const StoredProjectTotals &project, const VariantInput &variant,
                                             const DayCounts &days, const DayBill *bill = nullptr);

// The bill of a day without compensation (Q as it is) or with it (Q1 and the energy with losses).
DayBill uncompensatedBill(const std::vector<LoadPeriod> &periods, const std::vector<PeriodValues> &values,
                          const BillingRules &rules, const TariffInput &tariff);
DayBill compensatedBill(const std::vector<CompensatedInput> &periods, const std::vector<CompensatedValues> &values,
                        const BillingRules &rules, const TariffInput &tariff);

} // namespace korvan
