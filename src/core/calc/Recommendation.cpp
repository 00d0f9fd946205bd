#include "core/calc/Recommendation.h"

namespace korvan {

bool paysBack(const VariantSummary &row) { return row.NPV && *row.NPV > 0; }

bool atResonanceRisk(const VariantSummary &row) { return row.resonance && !row.resonance->empty(); }

bool meetsChoiceConditions(const VariantSummary &row)
{
    return paysBack(row) && !atResonanceRisk(row) && row.meetsDailyCosf;
}

Recommendation recommend(const std::vector<VariantSummary> &rows)
{
    Recommendation result;
    for (size_t i = 0; i < rows.size(); ++i) {
        const VariantSummary &row = rows[i];
        if (!row.NPV)
            continue;
        if (!result.bestNpv || *row.NPV > *rows[size_t(*result.bestNpv)].NPV)
            result.bestNpv = int(i);
        if (paysBack(row))
            result.nonePaysBack = false;
        if (meetsChoiceConditions(row) && (!result.recommended || *row.NPV > *rows[size_t(*result.recommended)].NPV))
            result.recommended = int(i);
    }
    return result;
}

} // namespace korvan
