#pragma once

#include "core/project/BillingCommands.h"

#include <QList>
#include <QStringList>

namespace korvan {

// The «По зонам» table of a project under billing rules, as the window and the report show it:
// for each zone the day's energies and money without compensation and, for a variant, with it
// (billed reactive energy beside the energy drawn), then the day; where the reactive energy rule
// has a season, the day outside it and a month (MonthDay days) inside it and outside it. Texts,
// rounded to kopecks and hundredths.
struct ZoneTable {
    QStringList header;
    QList<QStringList> rows;
};
ZoneTable zoneTable(const ProjectBills &bills);

// A zone's hours: "0-7, 23-24".
QString zoneHoursText(const ZoneBill &zone);
// A zone as the tables name it: its hours, after its name when it has one ("Пик: 7-10, 17-21").
QString zoneLabel(const ZoneBill &zone);

} // namespace korvan
