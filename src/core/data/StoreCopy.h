#pragma once

#include <QList>
#include <QString>

namespace korvan {

class Store;

struct StoreCopyCounts {
    int projects = 0;
    int rows = 0;
};

// Copies everything of one store into another (projects, catalogues, typical graphs, hints,
// report settings and the tables beside them), in one transaction on the target. A target
// that holds anything besides the delivered contents it was made with is refused unless
// merging: then catalogues, typical graphs, hints and report settings are merged by name and
// projects appended. Rows get the target's keys; every link follows them.
StoreCopyCounts copyStore(Store &from, Store &to, bool merge);

// A table whose rows follow a project: each row holds its owner's key (a row of the project, or of
// a table that follows it) in Kod0. Owners come before what they own; the program's own tables
// have their key in Kod, the tables beside them are keyed by their owner's.
struct ProjectTable {
    QString name;
    QString owner;
    bool keyed = false; // rows have a key of their own in their first column, Kod
};
// Every table that follows a project, the project's own table not among them: the ones a store
// copy takes with a project, so that a table added beside the others is never left out.
QList<ProjectTable> projectTables();

} // namespace korvan
