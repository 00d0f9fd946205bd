#pragma once

#include "core/calc/Billing.h"
#include "core/calc/LoadPeriod.h"
#include "core/calc/ModuleSwitching.h"
#include "core/calc/Resonance.h"

#include <QString>
#include <optional>
#include <vector>

namespace korvan {

// What compensation saves in the supply transformer: its load losses, the capacity it releases at
// the peak and the reactive power it draws itself. Pure: plain values in and out.

// Where the supplier's meter is: on the low-voltage side (the transformer's losses are not in the
// bill) or on the high-voltage side (they are).
enum class Metering { Lv, Hv };
QString meteringWord(Metering metering); // "lv", "hv"
std::optional<Metering> meteringOfWord(const QString &word);

// The transformer's losses and no-load current, beside its Str and uk of the supply.
struct TransformerData {
    double P0 = 0; // no-load losses, kW
    double Pk = 0; // load losses at rated current, kW
    double I0 = 0; // no-load current, %
    Metering metering = Metering::Lv;
    bool operator==(const TransformerData &) const = default;
};

// Limits of the inputs: losses up to this share of Str, no-load current up to this many per cent.
inline constexpr double MaxTransformerLossShare = 0.05;
inline constexpr double MaxNoLoadCurrent = 10;

// Load losses at an apparent power S (kVA): Pk * (S / Str)^2, kW.
double transformerLoadLosses(const SupplyData &supply, const TransformerData &t, double S);
// Its reactive power at S: I0 % * Str / 100 + uk % * S^2 / (100 * Str), kVAr.
double transformerReactivePower(const SupplyData &supply, const TransformerData &t, double S);
// Its reactive power at no load, I0 % * Str / 100: the fixed part the transformer asks for.
double noLoadReactivePower(const SupplyData &supply, const TransformerData &t);
// That power as a fixed part of these modules: the largest sum of the smallest ones not above it.
double suggestedFixedPart(const ModuleList &modules, const SupplyData &supply, const TransformerData &t);

// One period through the transformer, before and after compensation: P and the reactive power
// flowing (Q, or Q1 = Q - Qku), with the bank's losses in P after.
struct TransformerPeriod {
    double T1 = 0, T2 = 0;
    double P = 0, Q = 0;   // before
    double Pk = 0, Qk = 0; // after: P + the bank's losses, Q1
};

// A period of a variant: its bank of Qku kVAr with losses of Pp kW/kVAr.
TransformerPeriod lowVoltageSide(double T1, double T2, double P, double Q, double Qku, double Pp);

struct TransformerPeriodValues {
    double S = 0, Sk = 0;   // kVA, before and after
    double dP = 0, dPk = 0; // load losses, kW
    double W = 0, Wk = 0;   // their energy over the period, kWh
    double QT = 0, QTk = 0; // the transformer's reactive power, kVAr
};

struct TransformerValues {
    std::vector<TransformerPeriodValues> periods;
    double dW_day = 0;         // energy saved in the transformer over the day, kWh
    double dW_year = 0;        // over the year (the day times the days of the year), kWh
    double Money_year = 0;     // its money at the project's (zone) prices
    double S_max_before = 0;   // the greatest S over the day, kVA
    double S_max_after = 0;    // the greatest S with compensation
    double Released_kVA = 0;   // S_max_before - S_max_after
    double Released_share = 0; // % of Str
    double Load_before = 0;    // S_max_before / Str
    double Load_after = 0;
    double Q0 = 0; // no-load reactive power, kVAr
};

// The figures of a variant's day; the money of the energy saved is its bill at the project's
// prices (by zone under billing rules).
TransformerValues computeTransformer(const SupplyData &supply, const TransformerData &t,
                                     const std::vector<TransformerPeriod> &periods, const BillingRules &rules,
                                     double Tarif_a, double yearDays);

// A meter on the high-voltage side: the bill reads P + dP_T + P0 and Q + Q_T.
struct HighVoltageMeter {
    SupplyData supply;
    TransformerData transformer;
};
// A load period as that meter sees it without compensation: dP_T and Q_T at S = sqrt(P^2 + Q^2).
LoadPeriod meteredBefore(const HighVoltageMeter &meter, const LoadPeriod &p);
// With Qku switched on: dP_T and Q_T at the S of P + Pp * Qku and Q - Qku. The bank's power is
// then taken off the returned Q (and its losses added to P) as in any compensated period, so the
// bill reads P + Pp * Qku + dP_T + P0 and Q - Qku + Q_T.
LoadPeriod meteredAfter(const HighVoltageMeter &meter, const LoadPeriod &p, double Qku, double Pp);

} // namespace korvan
