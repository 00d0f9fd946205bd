#pragma once

#include "core/calc/Billing.h"
#include "core/calc/Compensation.h"
#include "core/calc/ModuleSwitching.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvan {

// The bank as a power-factor controller runs it over the day's load graph: it waits a switching
// delay, acts only when the missing (or surplus) reactive power exceeds its response threshold,
// switches one step at a time, closes a step only after its capacitors have discharged, and
// rotates equal steps. Pure: the graph, the steps and the settings in, the day's result out.

// A variant's stored settings: none stands for the default.
struct ControllerSettings {
    std::optional<double> Cos_target; // default: the variant's Cosf_min, else 0,95
    std::optional<double> Band;       // kVAr; default 0,65 × the smallest step
    std::optional<double> Ck;         // A on the transformer's 5 A side; Band from it with CT
    std::optional<double> CT;         // A, the current transformer's primary current
    std::optional<double> Delay;      // s, default 40
    std::optional<double> Reclose;    // s, default 60
    std::optional<double> Life;       // operations, default 100 000
    bool isSet() const { return Cos_target || Band || Ck || CT || Delay || Reclose || Life; }
    bool operator==(const ControllerSettings &) const = default;
};

inline constexpr double DefaultCosTarget = 0.95;
inline constexpr double DefaultBandShare = 0.65;
inline constexpr double DefaultDelay = 40;
inline constexpr double DefaultReclose = 60;
inline constexpr double DefaultLife = 100000;
inline constexpr double MinCosTarget = 0.7;
inline constexpr double MaxControllerSeconds = 3600;
inline constexpr double MinLife = 1000;
// The rated voltage taken when the installation's type no longer says it, V.
inline constexpr double DefaultUnom = 380;

// The threshold in kVAr of a C/k in amperes on the 5 A side of a transformer of CT amperes:
// Ck · (CT / 5) · √3 · Unom / 1000; and back.
double bandOfCk(double Ck, double CT, double Unom);
double ckOfBand(double Band, double CT, double Unom);

// The values the simulation runs with.
struct ControllerParams {
    double Cos_target = DefaultCosTarget;
    double Band = 0;
    double Delay = DefaultDelay;
    double Reclose = DefaultReclose;
    double Life = DefaultLife;
    std::optional<double> Ck; // the C/k for CT, given or worked out from Band; none without CT
    std::optional<double> CT;
};
ControllerParams controllerParams(const ControllerSettings &s, std::optional<double> Cosf_min,
                                  const std::vector<double> &steps, double Unom);

// What is wrong with settings: the field as the JSON names it and the message, in Russian.
struct ControllerProblem {
    QString field;
    QString message;
};
// Qk: the installation's rated power, the most Band may be.
std::optional<ControllerProblem> checkControllerSettings(const ControllerSettings &s, double Qk, double Unom);

// The switched steps of a variant: each module row gives Kol_vo steps of its power, numbered from 1
// in row order; the modules of the fixed part (the smallest ones up to Qfix, as the mode keeps
// them on) are not steps. `fixed` gets the power of that part.
std::vector<double> controllerSteps(const std::vector<ModuleGroup> &rows, double Qfix, double *fixed = nullptr);

struct ControllerInput {
    std::vector<CompensatedInput> periods; // the variant's periods with the mode's Qku
    std::vector<double> steps;             // Qstup of step 1, 2, ...
    double Qfix = 0;                       // always on
    ControllerParams params;
    VariantInput variant; // losses, for the energy the bill reads
    TariffInput tariff;
    BillingRules billing;
};

struct ControllerStepResult {
    int Step = 0;
    double Qstup = 0;
    int Closings_day = 0;
    double Closings_year = 0;
};

// A period of the second day: the steps' power and what is left, weighted by time.
struct ControllerPeriod {
    double T1 = 0, T2 = 0;
    double Qc = 0; // the steps on, without Qfix
    double Q1 = 0; // Q − Qfix − Qc
    std::optional<double> Cosf;
};

// The steps' power from `t` hours of the second day on, for the chart.
struct ControllerMoment {
    double t = 0;
    double Qc = 0;
};

struct ControllerResult {
    ControllerParams params;
    std::vector<ControllerStepResult> steps;
    std::optional<double> Life_years; // none when no step closes
    std::vector<ControllerPeriod> periods;
    std::vector<ControllerMoment> timeline; // from hour 0, one point per switching
    double Wq = 0;                          // kVArh drawn
    double Wq_lead = 0;                     // kVArh fed back
    double Payment = 0;
    double Payment_mode = 0;
    double Saving_diff_year = 0;              // (Payment_mode − Payment) × YearDay
    std::optional<double> Below_target_share; // of the time with P > 0; none without it
    int busiestClosings() const;
};

// Runs the day twice from all steps off and reports the second day.
ControllerResult simulateController(const ControllerInput &in);

} // namespace korvan
