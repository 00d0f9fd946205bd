#include "core/graphs/PeriodTimeText.h"

#include "core/calc/Numbers.h"

#include <QLocale>
#include <cmath>

namespace korvan {

namespace {

double fourDecimals(double hours) { return std::nearbyint(hours * 10000.0) / 10000.0; }

// Whole minutes, as they come from a meter or as a script writes them in hours to five or six
// decimals (0,016667 is one minute): within a twentieth of a second.
bool wholeMinutes(double hours)
{
    const double minutes = hours * 60.0;
    return std::fabs(minutes - std::nearbyint(minutes)) < 1e-3;
}

} // namespace

bool periodTimesInMinutes(const QList<double> &hours)
{
    bool cut = false;
    for (const double t : hours) {
        if (!wholeMinutes(t))
            return false;
        cut = cut || std::fabs(t - fourDecimals(t)) >= 1e-9;
    }
    return cut;
}

QString periodTimeText(double hours, bool inMinutes)
{
    if (inMinutes) {
        const auto m = qint64(std::nearbyint(hours * 60.0));
        return QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
    }
    const double shown = fourDecimals(hours);
    return std::fabs(hours - shown) < 1e-9 ? numberText(shown) : QLocale(QLocale::Russian).toString(shown, 'f', 4);
}

} // namespace korvan
