#include "core/data/TransformerResults.h"

#include "core/data/BillingTables.h"
#include "core/data/RatingTables.h"
#include "core/data/ResonanceTables.h"
#include "core/data/Statement.h"
#include "core/data/Store.h"

namespace korvan {

namespace {

struct VariantRow {
    qint64 project = 0;
    double Pp = 0;
    QVariant type;
};

std::optional<VariantRow> variantRow(Store &store, qint64 variantKod)
{
    Statement &q =
        store.prepared(QStringLiteral("SELECT \"Kod0\", \"Pp\", \"KodKU1\" FROM \"project2.db\" WHERE \"Kod\" = ?"));
    q.bind(0, variantKod);
    std::optional<VariantRow> out;
    if (q.next())
        out = VariantRow{q.column(0).toLongLong(), q.column(1).toDouble(), q.column(2)};
    q.reset();
    return out;
}

} // namespace

std::optional<TransformerValues> variantTransformer(Store &store, qint64 variantKod)
{
    const auto variant = variantRow(store, variantKod);
    if (!variant)
        return std::nullopt;
    const auto supply = resonance_tables::supply(store, variant->project);
    const auto transformer = rating_tables::transformer(store, variant->project);
    if (!supply || !transformer)
        return std::nullopt;
    Statement &p =
        store.prepared(QStringLiteral("SELECT \"Tarif_a\", \"YearDay\" FROM \"project0.db\" WHERE \"Kod\" = ?"));
    p.bind(0, variant->project);
    double tarifA = 0, yearDays = 0;
    if (p.next()) {
        tarifA = p.column(0).toDouble();
        yearDays = p.column(1).toDouble();
    }
    p.reset();
    // The load as the low-voltage side carries it: the graph's P and Q, and after compensation
    // P with the bank's losses and the Q left.
    Statement &q = store.prepared(QStringLiteral("SELECT \"T1\", \"T2\", \"P\", \"Q\", \"Qku\" FROM \"project3.DB\" "
                                                 "WHERE \"Kod0\" = ? ORDER BY \"Kod\""));
    q.bind(0, variantKod);
    std::vector<TransformerPeriod> periods;
    while (q.next()) {
        const double P = q.column(2).toDouble(), Q = q.column(3).toDouble(), qku = q.column(4).toDouble();
        periods.push_back(lowVoltageSide(q.column(0).toDouble(), q.column(1).toDouble(), P, Q, qku, variant->Pp));
    }
    q.reset();
    if (periods.empty())
        return std::nullopt;
    return computeTransformer(*supply, *transformer, periods, projectBilling(store, variant->project), tarifA,
                              yearDays);
}

std::optional<CapacitorVoltage> typeCapacitorVoltage(Store &store, qint64 projectKod, qint64 typeKod)
{
    const TypeRating rating = rating_tables::typeRating(store, typeKod);
    return checkCapacitorVoltage(rating, resonance_tables::supply(store, projectKod).has_value());
}

std::optional<CapacitorVoltage> variantCapacitorVoltage(Store &store, qint64 variantKod)
{
    const auto variant = variantRow(store, variantKod);
    if (!variant || variant->type.isNull())
        return std::nullopt;
    return typeCapacitorVoltage(store, variant->project, variant->type.toLongLong());
}

} // namespace korvan
