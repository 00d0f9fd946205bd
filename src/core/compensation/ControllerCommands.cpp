#include "core/compensation/ControllerCommands.h"

#include "core/data/BillingTables.h"
#include "core/data/ControllerTables.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"
#include "core/Messages.h"

namespace korvan {

namespace {

std::optional<double> optionalOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

struct VariantRow {
    qint64 project = 0;
    QString VarNum;
    std::optional<double> Qk, Cosf_min;
    double Pp = 0, Kp = 0;
    qint64 KodKU1 = 0;
};

VariantRow variantRow(Store &store, qint64 variantKod)
{
    Statement &q = store.prepared(QStringLiteral("SELECT \"Kod0\", \"VarNum\", \"Qk\", \"Cosf_min\", \"Pp\", \"Kp\", "
                                                 "\"KodKU1\" FROM \"project2.db\" WHERE \"Kod\"=?"));
    q.bind(0, variantKod);
    if (!q.next()) {
        q.reset();
        throw KorvanError(QStringLiteral("Вариант компенсации с кодом %1 не найден.").arg(variantKod));
    }
    VariantRow v{q.column(0).toLongLong(), q.column(1).toString(), optionalOf(q.column(2)), optionalOf(q.column(3)),
                 q.column(4).toDouble(),   q.column(5).toDouble(), q.column(6).toLongLong()};
    q.reset();
    return v;
}

// The installation's rated voltage from its catalogue type; the program's line voltage when the
// type is gone or does not say.
double unomOf(Store &store, qint64 typeKod)
{
    Statement &q = store.prepared(QStringLiteral("SELECT \"Unom\" FROM \"sKU1.DB\" WHERE \"Kod\"=?"));
    q.bind(0, typeKod);
    const double unom = q.next() ? q.column(0).toDouble() : 0.0;
    q.reset();
    return unom > 0 ? unom : DefaultUnom;
}

TariffInput tariffOf(Store &store, qint64 projectKod)
{
    Statement &q = store.prepared(QStringLiteral(
        "SELECT \"Tarif_a\", \"Tarif_q\", \"MonthDay\", \"YearDay\" FROM \"project0.db\" WHERE \"Kod\"=?"));
    q.bind(0, projectKod);
    TariffInput t;
    if (q.next())
        t = {q.column(0).toDouble(), q.column(1).toDouble(), int(q.column(2).toLongLong()),
             int(q.column(3).toLongLong())};
    q.reset();
    return t;
}

std::vector<ModuleGroup> moduleRows(Store &store, qint64 variantKod)
{
    Statement &q = store.prepared(
        QStringLiteral("SELECT \"Stup\", \"Kol_vo\" FROM \"project5.DB\" WHERE \"Kod0\"=? ORDER BY \"Kod\""));
    q.bind(0, variantKod);
    std::vector<ModuleGroup> rows;
    while (q.next())
        rows.push_back({q.column(0).toDouble(), int(q.column(1).toLongLong())});
    q.reset();
    return rows;
}

std::vector<CompensatedInput> periodsOf(Store &store, qint64 variantKod)
{
    Statement &q = store.prepared(QStringLiteral(
        "SELECT \"T1\", \"T2\", \"P\", \"Q\", \"Qku\" FROM \"project3.DB\" WHERE \"Kod0\"=? ORDER BY \"Kod\""));
    q.bind(0, variantKod);
    std::vector<CompensatedInput> periods;
    while (q.next())
        periods.push_back(
            {{q.column(0).toDouble(), q.column(1).toDouble(), q.column(2).toDouble(), q.column(3).toDouble()},
             q.column(4).toDouble()});
    q.reset();
    return periods;
}

double installationPower(const VariantRow &v, const std::vector<ModuleGroup> &rows)
{
    if (v.Qk)
        return *v.Qk;
    double sum = 0;
    for (const ModuleGroup &g : rows)
        sum += g.power * std::max(g.count, 0);
    return sum;
}

} // namespace

VariantController runVariantController(Store &store, qint64 variantKod,
                                       const std::optional<ControllerSettings> &settings)
{
    VariantController out;
    out.variantKod = variantKod;
    const VariantRow v = variantRow(store, variantKod);
    out.VarNum = v.VarNum;
    out.settings = settings ? *settings : variantController(store, variantKod);
    out.Unom = unomOf(store, v.KodKU1);
    const std::vector<ModuleGroup> rows = moduleRows(store, variantKod);
    if (settings)
        if (const auto problem = checkControllerSettings(*settings, installationPower(v, rows), out.Unom))
            throw KorvanError(problem->message);
    long long modules = 0;
    for (const ModuleGroup &g : rows)
        modules += std::max(g.count, 0);
    if (modules > MaxControllerSteps)
        throw KorvanError(QStringLiteral("У варианта %1 %2 модулей: работа регулятора моделируется для установки не "
                                         "более чем из %3 ступеней.")
                              .arg(v.VarNum)
                              .arg(modules)
                              .arg(MaxControllerSteps));
    for (const ModuleGroup &g : rows)
        for (int i = 0; i < g.count; ++i)
            out.modules.push_back(g.power);
    out.Qk = installationPower(v, rows);
    ControllerInput &in = out.input;
    in.steps = controllerSteps(rows, variantQfix(store, variantKod), &in.Qfix);
    in.params = controllerParams(out.settings, v.Cosf_min, in.steps, out.Unom);
    in.periods = periodsOf(store, variantKod);
    in.variant = {v.Pp, v.Kp, std::nullopt, std::nullopt};
    in.tariff = tariffOf(store, v.project);
    in.billing = projectBilling(store, v.project);
    out.result = simulateController(in);
    return out;
}

std::optional<ControllerProblem> checkVariantController(Store &store, qint64 variantKod,
                                                        const ControllerSettings &settings)
{
    const VariantRow v = variantRow(store, variantKod);
    return checkControllerSettings(settings, installationPower(v, moduleRows(store, variantKod)),
                                   unomOf(store, v.KodKU1));
}

void setVariantController(Store &store, qint64 variantKod, const ControllerSettings &settings)
{
    if (const auto problem = checkVariantController(store, variantKod, settings))
        throw KorvanError(problem->message);
    storeVariantController(store, variantKod, settings);
}

} // namespace korvan
