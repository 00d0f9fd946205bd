// Times the controller's simulation of one variant over a day of PERIODS periods with 24 steps
// (12 of 25 kVAr, 8 of 12,5, 4 of 50) on a load that wanders every period, as measured minute
// data does, with the default delay and discharge time and with a short delay (more switchings).
//
//   bench_controller [PERIODS ...]
//
// The default sizes are 24, 96 and 1440 periods (an hour, a quarter of an hour, a minute).
#include "BenchTimer.h"
#include "core/calc/Controller.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>

using namespace korvan;

namespace {

ControllerInput dayOf(int periods, double delay)
{
    ControllerInput in;
    const double length = 24.0 / periods;
    for (int i = 0; i < periods; ++i) {
        const double h = i * length;
        // A working day with a wander of ±40 kVAr that repeats every 7 periods.
        const double P = 300 + 200 * std::sin(h / 24 * 3.14159) + 15 * (i % 5);
        const double Q = 250 + 150 * std::sin(h / 24 * 3.14159) + 40 * std::sin(i * 0.9);
        in.periods.push_back({{h, h + length, P, Q}, 0});
    }
    for (int i = 0; i < 12; ++i)
        in.steps.push_back(25);
    for (int i = 0; i < 8; ++i)
        in.steps.push_back(12.5);
    for (int i = 0; i < 4; ++i)
        in.steps.push_back(50);
    in.params.Band = 0.65 * 12.5;
    in.params.Delay = delay;
    in.tariff = {3.5, 0.6, 21, 250};
    return in;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto sizes = bench::sizesFromArguments(app.arguments().mid(1), "Число периодов", {24, 96, 1440});
    if (!sizes)
        return 2;
    std::printf("%-10s %-8s %-12s %-14s %-14s\n", "периодов", "Delay,с", "коммутаций", "время, мс", "процессор, мс");
    for (int periods : *sizes) {
        for (double delay : {40.0, 5.0}) {
            const ControllerInput in = dayOf(periods, delay);
            ControllerResult r;
            // The best of five runs: the first pays for the allocator's warm-up.
            bench::Elapsed best{1e300, 1e300};
            for (int run = 0; run < 5; ++run) {
                const bench::Elapsed e = bench::timed([&] { r = simulateController(in); });
                best.wallMs = std::min(best.wallMs, e.wallMs);
                best.cpuMs = std::min(best.cpuMs, e.cpuMs);
            }
            int closings = 0;
            for (const ControllerStepResult &s : r.steps)
                closings += s.Closings_day;
            std::printf("%-10d %-8g %-12d %-14.3f %-14.3f\n", periods, delay, closings, best.wallMs, best.cpuMs);
        }
    }
    return 0;
}
