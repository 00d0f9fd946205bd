#include "core/calc/Transformer.h"

#include <algorithm>
#include <cmath>

namespace korvan {

QString meteringWord(Metering metering)
{
    return metering == Metering::Hv ? QStringLiteral("hv") : QStringLiteral("lv");
}

std::optional<Metering> meteringOfWord(const QString &word)
{
    if (word == QLatin1String("lv"))
        return Metering::Lv;
    if (word == QLatin1String("hv"))
        return Metering::Hv;
    return std::nullopt;
}

double transformerLoadLosses(const SupplyData &supply, const TransformerData &t, double S)
{
    const double k = S / supply.Str;
    return t.Pk * k * k;
}

double transformerReactivePower(const SupplyData &supply, const TransformerData &t, double S)
{
    return noLoadReactivePower(supply, t) + supply.Uk * S * S / (100.0 * supply.Str);
}

double noLoadReactivePower(const SupplyData &supply, const TransformerData &t) { return t.I0 * supply.Str / 100.0; }

double suggestedFixedPart(const ModuleList &modules, const SupplyData &supply, const TransformerData &t)
{
    return largestFixedPart(modules, noLoadReactivePower(supply, t));
}

TransformerValues computeTransformer(const SupplyData &supply, const TransformerData &t,
                                     const std::vector<TransformerPeriod> &periods, const BillingRules &rules,
                                     double Tarif_a, double yearDays)
{
    TransformerValues out;
    out.Q0 = noLoadReactivePower(supply, t);
    out.periods.reserve(periods.size());
    std::vector<BillPeriod> saved;
    saved.reserve(periods.size());
    for (const TransformerPeriod &p : periods) {
        TransformerPeriodValues &v = out.periods.emplace_back();
        const double hours = p.T2 - p.T1;
        v.S = std::hypot(p.P, p.Q);
        v.Sk = std::hypot(p.Pk, p.Qk);
        v.dP = transformerLoadLosses(supply, t, v.S);
        v.dPk = transformerLoadLosses(supply, t, v.Sk);
        v.W = v.dP * hours;
        v.Wk = v.dPk * hours;
        v.QT = transformerReactivePower(supply, t, v.S);
        v.QTk = transformerReactivePower(supply, t, v.Sk);
        out.dW_day += v.W - v.Wk;
        out.S_max_before = std::max(out.S_max_before, v.S);
        out.S_max_after = std::max(out.S_max_after, v.Sk);
        // The energy saved, billed as active energy of its hours draws no reactive energy.
        saved.push_back({p.T1, p.T2, v.W - v.Wk, 0.0});
    }
    out.dW_year = out.dW_day * yearDays;
    out.Money_year = computeDayBill(saved, rules, Tarif_a, 0.0).PayA * yearDays;
    out.Released_kVA = out.S_max_before - out.S_max_after;
    out.Released_share = out.Released_kVA / supply.Str * 100.0;
    out.Load_before = out.S_max_before / supply.Str;
    out.Load_after = out.S_max_after / supply.Str;
    return out;
}

TransformerPeriod lowVoltageSide(double T1, double T2, double P, double Q, double Qku, double Pp)
{
    return {T1, T2, P, Q, P + Pp * Qku, Q - Qku};
}

namespace {

LoadPeriod metered(const HighVoltageMeter &m, const LoadPeriod &p, double S)
{
    LoadPeriod out = p;
    out.P = p.P + transformerLoadLosses(m.supply, m.transformer, S) + m.transformer.P0;
    out.Q = p.Q + transformerReactivePower(m.supply, m.transformer, S);
    return out;
}

} // namespace

LoadPeriod meteredBefore(const HighVoltageMeter &meter, const LoadPeriod &p)
{
    return metered(meter, p, std::hypot(p.P, p.Q));
}

LoadPeriod meteredAfter(const HighVoltageMeter &meter, const LoadPeriod &p, double Qku, double Pp)
{
    return metered(meter, p, std::hypot(p.P + Pp * Qku, p.Q - Qku));
}

} // namespace korvan
