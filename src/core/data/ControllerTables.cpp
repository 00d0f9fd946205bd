#include "core/data/ControllerTables.h"

#include "core/data/Engine.h"
#include "core/data/Fields.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"

#include <iterator>

namespace korvan {

namespace {

// The settings' fields in the table's order, after Kod0.
using Member = std::optional<double> ControllerSettings::*;
constexpr Member Members[] = {&ControllerSettings::Cos_target, &ControllerSettings::Band,  &ControllerSettings::Ck,
                              &ControllerSettings::CT,         &ControllerSettings::Delay, &ControllerSettings::Reclose,
                              &ControllerSettings::Life};

} // namespace

void createControllerTable(Store &store)
{
    Engine &engine = store.engine();
    const QString real = engine.valueType(Engine::Value::Real);
    const QString integer = engine.valueType(Engine::Value::Integer);
    store.exec(QStringLiteral("CREATE TABLE \"controller.db\" (\"Kod0\" %2 PRIMARY KEY, \"Cos_target\" %1, "
                              "\"Band\" %1, \"Ck\" %1, \"CT\" %1, \"Delay\" %1, \"Reclose\" %1, \"Life\" %1)")
                   .arg(real, integer));
    engine.createDeleteTrigger(QStringLiteral("controller.db:variant"), tbl::project2, fld::Kod,
                               QStringLiteral("controller.db"), fld::Kod0);
}

ControllerSettings variantController(Store &store, qint64 variantKod)
{
    ControllerSettings s;
    if (store.formatVersion() < ControllerTableVersion)
        return s;
    Statement &q = store.prepared(QStringLiteral("SELECT \"Cos_target\", \"Band\", \"Ck\", \"CT\", \"Delay\", "
                                                 "\"Reclose\", \"Life\" FROM \"controller.db\" WHERE \"Kod0\"=?"));
    q.bind(0, variantKod);
    if (q.next())
        for (int i = 0; i < int(std::size(Members)); ++i)
            if (!q.column(i).isNull())
                s.*Members[i] = q.column(i).toDouble();
    q.reset();
    return s;
}

void storeVariantController(Store &store, qint64 variantKod, const ControllerSettings &s)
{
    Store::Transaction tx(store);
    Statement &d = store.prepared(QStringLiteral("DELETE FROM \"controller.db\" WHERE \"Kod0\"=?"));
    d.bind(0, variantKod);
    d.run();
    if (s.isSet()) {
        Statement &q = store.prepared(QStringLiteral("INSERT INTO \"controller.db\" (\"Kod0\", \"Cos_target\", "
                                                     "\"Band\", \"Ck\", \"CT\", \"Delay\", \"Reclose\", \"Life\") "
                                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.bind(0, variantKod);
        for (int i = 0; i < int(std::size(Members)); ++i) {
            const std::optional<double> &v = s.*Members[i];
            q.bind(i + 1, v ? QVariant(*v) : QVariant());
        }
        q.run();
    }
    tx.commit();
}

} // namespace korvan
