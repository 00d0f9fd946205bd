#pragma once

#include "core/data/Engine.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace korvan {

struct TableDef;

// Whose row a table's row belongs to. It decides how the row follows its owner: the rows of a
// project, of its variants, their compensated periods and its analysis rows are copied with the
// project and deleted with it; those of the catalogues, the typical graphs, the hints and the
// report settings are shared by every project and merged by name when one store is copied into
// another.
enum class TableOwner {
    Store,             // the hints: one set for the store
    Catalogue,         // capacitor installations and typical graphs
    CatalogueType,     // a row beside a catalogue type (sKU1)
    ReportSettings,    // a row of report settings, or one beside it
    Project,           // the project itself, or rows keyed by it
    Variant,           // a variant (project2), or rows keyed by it
    CompensatedPeriod, // a variant's compensated period (project3), or rows keyed by it
    AnalysisRow,       // an analysis row (sel_ku), or rows keyed by it
};

// How a row goes when its owner's row is deleted.
enum class DeletedBy {
    Nothing, // it has no owner
    Cursor,  // the owner's cursor deletes it with its cascade (the original tables)
    Trigger, // the store's trigger on the owner deletes it, whichever code deletes the owner
};

struct RegisteredColumn {
    const char *name;
    Engine::Value type;
    bool required;
};

// One table of the store, described once. The fifteen original tables keep their own
// description (Schema.h, its fields in their stored order); the tables beside them are described
// here with every column. Schema creation and migration of the side tables stay with the code
// that owns them; a test holds the two together (every created table is registered, with these
// columns).
struct RegisteredTable {
    const char *name;
    TableOwner owner;
    const char *ownerTable;  // the table whose Kod ownerColumn holds; nullptr for none
    const char *ownerColumn; // "Kod0"; "Kod" for the report settings' side tables
    const char *key;         // the primary key as text: "Kod", "Kod0", "Kod0, N"
    int since;               // the version of the store format it appeared in
    DeletedBy deletedBy;
    const char *exported; // where `export` writes it ("variants[].Qfix"); nullptr when it does not
    bool derived;         // holds results worked out from the inputs, not inputs
    std::vector<std::pair<const char *, const char *>> links; // further columns holding keys of tables
    std::vector<const char *> matchBy;                        // merging stores: the same row by these
    std::vector<RegisteredColumn> columns;                    // side tables: every column in order

    // The original table of that name, or nullptr for a side table.
    const TableDef *definition() const;
    // Whether its rows get keys of their own (Kod), which links elsewhere follow when rows are copied.
    bool ownKeys() const { return definition() != nullptr; }
    // Whether the rows go with a project: copied by `copy`, deleted with it.
    bool followsProject() const;
    QStringList columnNames() const;
};

// Every table of the store, owners before the tables that refer to them: the catalogues, the
// typical graphs, the hints, the report settings, the projects with their details and analysis
// rows, then the tables beside them. The order is the order rows are copied in, so keys given by
// a copy are as they were.
const std::vector<RegisteredTable> &tableRegistry();
// The registered table of that name, or nullptr.
const RegisteredTable *registeredTable(const QString &name);

// A query of the keys of the owner rows of `table` that belong to the project bound at its one
// placeholder: "?" for the project itself, a nested SELECT for its variants, their periods and
// its analysis rows. Only for tables that follow a project.
QString projectOwnerKeysSql(const RegisteredTable &table);

} // namespace korvan
