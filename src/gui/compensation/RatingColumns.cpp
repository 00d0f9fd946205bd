#include "gui/compensation/RatingColumns.h"

#include "core/calc/Numbers.h"
#include "core/compensation/RatingCommands.h"
#include "core/data/Fields.h"
#include "core/data/RatingTables.h"
#include "core/data/TDataModule1.h"
#include "core/data/TransformerResults.h"
#include "gui/widgets/StoreCache.h"

#include <QBrush>

namespace korvan {

namespace {

const QColor RiskColor(255, 160, 160);

qint64 keyOf(const QVector<QVariant> &row) { return row.value(0).toLongLong(); } // Kod leads every table

// A type's rating column, typed in place: the other half of the rating stays as it is.
CursorModel::Column ratingColumn(TDataModule1 &data, const QString &title,
                                 std::function<QString(const CapacitorRating &)> text,
                                 std::function<void(RatingInput &, const QString &)> set)
{
    TDataModule1 *d = &data;
    CursorModel::Column c({}, title);
    const auto cache = StoreCache<CapacitorRating>::make(data.store());
    c.computed = [d, cache, text](const QVector<QVariant> &row, int role) -> QVariant {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(cache->value(keyOf(row), [&] { return rating_tables::rating(d->store(), keyOf(row)); }));
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    };
    c.write = [d, set](const QVector<QVariant> &row, const QString &typed) {
        if (row.value(0).isNull())
            throw KorvanError(QStringLiteral("Сначала сохраните конденсаторную установку."));
        RatingInput input = ratingInput(rating_tables::rating(d->store(), keyOf(row)));
        set(input, typed);
        setTypeRating(*d, keyOf(row), input);
    };
    return c;
}

} // namespace

CursorModel::Column ucnColumn(TDataModule1 &data)
{
    return ratingColumn(
        data, QStringLiteral("Ucn, В"), [](const CapacitorRating &r) { return r.Ucn ? numberText(*r.Ucn) : QString(); },
        [](RatingInput &in, const QString &typed) { in.ucn = typed; });
}

CursorModel::Column powerBasisColumn(TDataModule1 &data)
{
    return ratingColumn(
        data, QStringLiteral("Q_basis"), [](const CapacitorRating &r) { return powerBasisWord(r.basis); },
        [](RatingInput &in, const QString &typed) { in.basis = typed.trimmed(); });
}

CursorModel::Column deliveredPowerColumn(TDataModule1 &data)
{
    TDataModule1 *d = &data;
    CursorModel::Column c({}, QStringLiteral("Qотд, кВАр"));
    c.readOnly = true;
    const auto cache = StoreCache<TypeRating>::make(data.store());
    const int type = data.tblsKU2->fieldIndex(fld::Kod0), power = data.tblsKU2->fieldIndex(fld::Qstup);
    c.computed = [d, cache, type, power](const QVector<QVariant> &row, int role) -> QVariant {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            if (row.value(power).isNull())
                return QString();
            const qint64 kod = row.value(type).toLongLong();
            const TypeRating &rating = cache->value(kod, [&] { return rating_tables::typeRating(d->store(), kod); });
            return numberText(R(deliveredPower(row.value(power).toDouble(), rating), 2));
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    };
    return c;
}

CursorModel::Column capacitorVoltageColumn(TDataModule1 &data, VoltageRows rows)
{
    TDataModule1 *d = &data;
    CursorModel::Column c({}, QStringLiteral("Uc / Ucn, В"));
    c.readOnly = true;
    const auto cache = StoreCache<std::optional<CapacitorVoltage>>::make(data.store());
    const int typeField = (rows == VoltageRows::Variants ? data.tblProj2 : data.tblSel_KU)->fieldIndex(fld::KodKU1);
    c.computed = [d, cache, rows, typeField](const QVector<QVariant> &row, int role) -> QVariant {
        const auto check = [&]() -> const std::optional<CapacitorVoltage> & {
            return cache->value(keyOf(row), [&] {
                if (rows == VoltageRows::Variants)
                    return variantCapacitorVoltage(d->store(), keyOf(row));
                return typeCapacitorVoltage(d->store(), d->tblProj0->currentKod(), row.value(typeField).toLongLong());
            });
        };
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const auto &v = check();
            return v ? QStringLiteral("%1 / %2").arg(numberText(R(v->Uc, 0)), numberText(v->Ucn)) : QString();
        }
        case Qt::ToolTipRole: {
            const auto &v = check();
            return v ? capacitorVoltageText(*v) : QString();
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
        case CursorModel::WarningRole:
            if (const auto &v = check(); v && v->marked)
                return role == Qt::BackgroundRole ? QVariant(QBrush(RiskColor)) : QVariant(true);
            return {};
        default:
            return {};
        }
    };
    return c;
}

} // namespace korvan
