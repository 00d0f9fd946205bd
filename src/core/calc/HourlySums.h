#pragma once

#include "core/calc/Compensation.h"

#include <optional>
#include <vector>

namespace korvan {

// A graph of periods shorter than an hour (a meter's minutes or quarter hours) read by the hour:
// each hour's energies and money are the sums of its periods' unrounded values, rounded once, and
// its powers the averages those energies give over its time. Pure: the periods and their computed
// values in, the hours out.

// Whether a graph is read by the hour: one of its periods is shorter than an hour and none runs
// over a clock hour's end (a meter's 1, 5, 15 or 30 minutes; not a graph typed in 24 minutes).
bool readByTheHour(const std::vector<LoadPeriod> &periods);

// The periods of one hour: those starting in it, from the first's T1 to the last's T2.
struct HourSpan {
    double T1 = 0;
    double T2 = 0;
    size_t first = 0; // index of its first period
    size_t count = 0; // number of its periods
};
std::vector<HourSpan> hourSpans(const std::vector<LoadPeriod> &periods);

// One hour without compensation. P and Q are averages (energy over time); S, I, cos(f) and tg(f)
// follow from them as for a period; the energies and money are the rounded sums.
struct LoadHour {
    HourSpan span;
    PeriodValues values; // S, I, Cosf, Tgf, and the sums Wa ... PayWs (with exact: unrounded)
    double P = 0;
    double Q = 0;
};
std::vector<LoadHour> loadHours(const std::vector<LoadPeriod> &periods, const std::vector<PeriodValues> &values);

// One hour with compensation: the average switched power Qku and the average Q1 left, the
// current and power factor of the averages, and the rounded sums of the energies and money.
struct CompensatedHour {
    HourSpan span;
    CompensatedValues values; // Q1, S, I, Cosf, Tgf, and the sums Wakp ... PayWsk (exact: unrounded)
    double P = 0;
    double Q = 0;
    double Qku = 0;
};
std::vector<CompensatedHour> compensatedHours(const std::vector<CompensatedInput> &periods,
                                              const std::vector<CompensatedValues> &values);

} // namespace korvan
