#pragma once

#include <QList>
#include <QString>

namespace korvan {

// A load period's start or end as grids show it: at its own precision, up to 4 decimals as typed
// (0,25; 7,5). In a graph of whole minutes that 4 decimals would cut (a one-minute graph's
// 23,983333...) every time shows as hours and minutes, 23:59, so that the column reads one way.
bool periodTimesInMinutes(const QList<double> &hours);
QString periodTimeText(double hours, bool inMinutes);

} // namespace korvan
