// Every table of the store once: who owns its rows, its key, the format version it came with,
// how it follows a project, and, for the tables beside the original ones, its columns. A new
// table is a row here; the registry test fails until it is.
#include "core/data/TableRegistry.h"

#include "core/data/Schema.h"

#include <QLatin1String>

namespace korvan {

namespace {

using O = TableOwner;
using D = DeletedBy;
using V = Engine::Value;

const std::vector<RegisteredColumn> ResonanceColumns{{"Kod0", V::Integer, true}, {"Hr_min", V::Real, false},
                                                     {"Hr_max", V::Real, false}, {"Resonance", V::Text, false},
                                                     {"dU_max", V::Real, false}, {"Hours_lead", V::Real, false}};

// clang-format off
const std::vector<RegisteredTable> Registry{
    // name                  owner                ownerTable         ownerColumn key       since deleted      exported                 derived
    {"sKU0.db",              O::Catalogue,        nullptr,           nullptr,    "Kod",    1, D::Nothing, "catalogue-export",      false, {}, {"Company"}, {}},
    {"sKU1.DB",              O::Catalogue,        "sKU0.db",         "Kod0",     "Kod",    1, D::Cursor,  "catalogue-export",      false, {}, {"Kod0", "Name"}, {}},
    {"sKU2.DB",              O::Catalogue,        "sKU1.DB",         "Kod0",     "Kod",    1, D::Cursor,  "catalogue-export",      false, {}, {}, {}},
    {"Hints.DB",             O::Store,            nullptr,           nullptr,    "Kod",    1, D::Nothing, nullptr,                 false, {}, {"TableName", "FieldName"}, {}},
    {"sSutGraphic0.db",      O::Catalogue,        nullptr,           nullptr,    "Kod",    1, D::Nothing, nullptr,                 false, {}, {"Otrasl"}, {}},
    {"sSutGraphic1.db",      O::Catalogue,        "sSutGraphic0.db", "Kod0",     "Kod",    1, D::Cursor,  nullptr,                 false, {}, {"Kod0", "Name"}, {}},
    {"sSutGraphic2.db",      O::Catalogue,        "sSutGraphic1.db", "Kod0",     "Kod",    1, D::Cursor,  nullptr,                 false, {}, {}, {}},
    {"report.DB",            O::ReportSettings,   nullptr,           nullptr,    "Kod",    1, D::Nothing, nullptr,                 false, {}, {"Name"}, {}},
    {"project0.db",          O::Project,          nullptr,           nullptr,    "Kod",    1, D::Nothing, "project0.db",           false, {}, {}, {}},
    {"project1.db",          O::Project,          "project0.db",     "Kod0",     "Kod",    1, D::Cursor,  "project1.db",           false, {}, {}, {}},
    {"project2.db",          O::Project,          "project0.db",     "Kod0",     "Kod",    1, D::Cursor,  "project2.db",           false,
     {{"KodKU0", "sKU0.db"}, {"KodKU1", "sKU1.DB"}}, {}, {}},
    {"project3.DB",          O::Variant,          "project2.db",     "Kod0",     "Kod",    1, D::Cursor,  "project2.db[].project3.DB", true, {}, {}, {}},
    {"project4.DB",          O::CompensatedPeriod,"project3.DB",     "Kod0",     "Kod",    1, D::Cursor,  "project3.DB[].project4.DB", true, {}, {}, {}},
    {"project5.DB",          O::Variant,          "project2.db",     "Kod0",     "Kod",    1, D::Cursor,  "project2.db[].project5.DB", false, {}, {}, {}},
    {"sel_ku.DB",            O::Project,          "project0.db",     "Kod0",     "Kod",    1, D::Trigger, "analyse",               true,
     {{"KodKU0", "sKU0.db"}, {"KodKU1", "sKU1.DB"}}, {}, {}},

    {"supply.db",            O::Project,          "project0.db",     "Kod0",     "Kod0",   2, D::Trigger, "supply",                false, {}, {},
     {{"Kod0", V::Integer, true}, {"Str", V::Real, true}, {"Uk", V::Real, true}, {"Ssc_net", V::Real, false},
      {"Harmonics", V::Text, true}}},
    {"sKU1_detuning.db",     O::CatalogueType,    "sKU1.DB",         "Kod0",     "Kod0",   2, D::Trigger, "catalogue-export",      false, {}, {},
     {{"Kod0", V::Integer, true}, {"Detuning", V::Real, false}}},
    {"project2_harmonics.db",O::Variant,          "project2.db",     "Kod0",     "Kod0",   2, D::Trigger, "project2.db[].harmonics", true, {}, {}, ResonanceColumns},
    {"sel_ku_harmonics.db",  O::AnalysisRow,      "sel_ku.DB",       "Kod0",     "Kod0",   2, D::Trigger, "analyse rows[].harmonics", true, {}, {}, ResonanceColumns},
    {"report_resonance.db",  O::ReportSettings,   "report.DB",       "Kod0",     "Kod0",   2, D::Trigger, nullptr,                 false, {}, {},
     {{"Kod0", V::Integer, true}, {"Resonance", V::Integer, true}}},
    {"econom.db",            O::Project,          "project0.db",     "Kod0",     "Kod0",   3, D::Trigger, "economics",             false, {}, {},
     {{"Kod0", V::Integer, true}, {"Rate", V::Real, true}, {"Life", V::Integer, true}, {"Maint", V::Real, true},
      {"Mont", V::Real, true}}},
    {"econrep.db",           O::ReportSettings,   "report.DB",       "Kod",      "Kod",    3, D::Trigger, nullptr,                 false, {}, {},
     {{"Kod", V::Integer, true}, {"Econ", V::Integer, true}}},
    {"sel_ku_kp.db",         O::AnalysisRow,      "sel_ku.DB",       "Kod0",     "Kod0",   4, D::Trigger, nullptr,                 false, {}, {},
     {{"Kod0", V::Integer, true}, {"Kp", V::Real, true}}},
    {"report_front.db",      O::ReportSettings,   "report.DB",       "Kod",      "Kod",    5, D::Trigger, nullptr,                 false, {}, {},
     {{"Kod", V::Integer, true}, {"Summary", V::Integer, true}, {"Contents", V::Integer, true}}},
    {"report_engineer.db",   O::ReportSettings,   "report.DB",       "Kod",      "Kod",    5, D::Trigger, nullptr,                 false, {}, {},
     {{"Kod", V::Integer, true}, {"Name", V::Text, true}, {"Position", V::Text, true}, {"Organisation", V::Text, true}}},
    {"billing.db",           O::Project,          "project0.db",     "Kod0",     "Kod0",   6, D::Trigger, "billing",               false, {}, {},
     {{"Kod0", V::Integer, true}, {"Tg_limit", V::Real, false}, {"Tg_T1", V::Real, false}, {"Tg_T2", V::Real, false},
      {"Tarif_q_lead", V::Real, false}}},
    {"billing_zones.db",     O::Project,          "project0.db",     "Kod0",     "Kod0, N",6, D::Trigger, "billing.zones",         false, {}, {},
     {{"Kod0", V::Integer, true}, {"N", V::Integer, true}, {"T1", V::Real, true}, {"T2", V::Real, true},
      {"Tarif_a", V::Real, true}, {"Tarif_q", V::Real, false}}},
    {"project2_qfix.db",     O::Variant,          "project2.db",     "Kod0",     "Kod0",   6, D::Trigger, "project2.db[].Qfix",    false, {}, {},
     {{"Kod0", V::Integer, true}, {"Qfix", V::Real, true}}},
    {"sel_ku_qfix.db",       O::AnalysisRow,      "sel_ku.DB",       "Kod0",     "Kod0",   6, D::Trigger, nullptr,                 false, {}, {},
     {{"Kod0", V::Integer, true}, {"Qfix", V::Real, true}}},
    {"bills.db",             O::Project,          "project0.db",     "Kod0",     "Kod0, Month", 7, D::Trigger, "bills.months",     false, {}, {},
     {{"Kod0", V::Integer, true}, {"Month", V::Integer, true}, {"Wp", V::Real, true}, {"Wq", V::Real, true},
      {"Days", V::Integer, true}}},
    {"billset.db",           O::Project,          "project0.db",     "Kod0",     "Kod0",   7, D::Trigger, "bills",                 false, {}, {},
     {{"Kod0", V::Integer, true}, {"Otrasl", V::Text, true}, {"Name", V::Text, true}, {"Basis", V::Text, true},
      {"Yearly", V::Integer, true}}},
    {"billgraph.db",         O::Project,          "project0.db",     "Kod0",     "Kod0, N",7, D::Trigger, nullptr,                 false, {}, {},
     {{"Kod0", V::Integer, true}, {"N", V::Integer, true}, {"T1", V::Real, true}, {"T2", V::Real, true},
      {"P", V::Real, true}, {"Q", V::Real, true}}},
};
// clang-format on

} // namespace

const TableDef *RegisteredTable::definition() const { return tableDef(QLatin1String(name)); }

bool RegisteredTable::followsProject() const
{
    return owner == O::Project || owner == O::Variant || owner == O::CompensatedPeriod || owner == O::AnalysisRow;
}

QStringList RegisteredTable::columnNames() const
{
    QStringList names;
    if (const TableDef *def = definition()) {
        for (const FieldDef &f : def->fields)
            names << QLatin1String(f.name);
    } else {
        for (const RegisteredColumn &c : columns)
            names << QLatin1String(c.name);
    }
    return names;
}

const std::vector<RegisteredTable> &tableRegistry() { return Registry; }

const RegisteredTable *registeredTable(const QString &name)
{
    for (const RegisteredTable &t : Registry)
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

QString projectOwnerKeysSql(const RegisteredTable &table)
{
    Q_ASSERT(table.followsProject());
    if (!table.ownerTable)
        return QStringLiteral("?"); // the project row itself
    const QString owner = QLatin1String(table.ownerTable);
    if (owner == QLatin1String("project0.db"))
        return QStringLiteral("?");
    const RegisteredTable *up = registeredTable(owner);
    Q_ASSERT(up && up->followsProject());
    return QStringLiteral("SELECT \"Kod\" FROM \"%1\" WHERE \"%2\" IN (%3)")
        .arg(owner, QLatin1String(up->ownerColumn), projectOwnerKeysSql(*up));
}

} // namespace korvan
