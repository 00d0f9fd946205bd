#include "gui/compensation/QfixColumn.h"

#include "core/calc/Numbers.h"
#include "core/data/BillingTables.h"
#include "core/data/TDataModule1.h"
#include "gui/widgets/StoreCache.h"

namespace korvan {

CursorModel::Column variantQfixColumn(TDataModule1 &data)
{
    TDataModule1 *d = &data;
    // The project's variants are read at once, again only after the store has changed.
    const auto cache = StoreCache<QHash<qint64, double>>::make(data.store());
    CursorModel::Column c({}, QStringLiteral("Qfix, кВАр"));
    c.readOnly = true;
    c.computed = [d, cache](const TTable::Row &row, int role) -> QVariant {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const qint64 project = d->tblProj0->currentKod();
            const QHash<qint64, double> &qfix =
                cache->value(project, [&] { return variantQfixes(d->store(), project); });
            const auto at = qfix.constFind(row.value(0).toLongLong());
            return at == qfix.cend() ? QString() : numberText(*at);
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    };
    return c;
}

} // namespace korvan
