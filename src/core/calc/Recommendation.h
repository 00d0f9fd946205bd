#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace korvan {

// What a reader compares the variants by: one row of the report's summary.
struct VariantSummary {
    int number = 0;
    QString type;
    std::optional<double> Qk, price, saving, payback, NPV, IRR, DPP;
    // The harmonic orders at risk; none when the check was not made (no supply data).
    std::optional<std::vector<int>> resonance;
    // The daily cos(f) with compensation lies within the limits of the variant's selection mode.
    bool meetsDailyCosf = true;
};

// The variant pays back within its service life: its NPV is known and above zero.
bool paysBack(const VariantSummary &row);
// A known risk of resonance on a harmonic; an unchecked resonance is no known risk.
bool atResonanceRisk(const VariantSummary &row);
// The variant meets every condition of the choice: it pays back, has no known resonance risk and
// its daily cos(f) meets its selection mode.
bool meetsChoiceConditions(const VariantSummary &row);

// The choice among the variants. Recommended is the one with the largest NPV among those that meet
// the conditions (the first on a tie). bestNpv is the largest NPV of all, for the reader of a
// project where nothing qualifies.
struct Recommendation {
    std::optional<int> recommended; // index into the rows
    std::optional<int> bestNpv;     // index into the rows; none when no NPV is known
    bool nonePaysBack = true;       // no variant has NPV > 0
};
Recommendation recommend(const std::vector<VariantSummary> &rows);

} // namespace korvan
