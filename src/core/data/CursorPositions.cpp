#include "core/data/CursorPositions.h"

#include "core/data/Fields.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"

namespace korvan {

CursorPositions CursorPositions::of(const TDataModule1 &data)
{
    CursorPositions p;
    for (const TTable *t : data.tables())
        p.m_cursors.append({t->active() ? t->currentKod() : 0, t->filter(), t->filtered(), t->filterCaseInsensitive()});
    return p;
}

void CursorPositions::placeOn(TDataModule1 &data) const
{
    const QList<TTable *> tables = data.tables();
    for (int i = 0; i < tables.size() && i < m_cursors.size(); ++i) {
        TTable &t = *tables[i];
        const Cursor &c = m_cursors[i];
        if (!t.active())
            continue;
        if (t.filter() != c.filter || t.filtered() != c.filtered || t.filterCaseInsensitive() != c.caseInsensitive) {
            t.setFilterCaseInsensitive(c.caseInsensitive);
            t.setFilter(c.filter);
            t.setFiltered(c.filtered);
        }
        if (c.kod != 0 && t.currentKod() != c.kod)
            t.locate(fld::Kod, c.kod);
    }
}

void CursorPositions::throwIfGone(const TDataModule1 &data) const
{
    const QList<TTable *> tables = data.tables();
    const auto gone = [&](const TTable *t) {
        const int i = int(tables.indexOf(const_cast<TTable *>(t)));
        return i >= 0 && i < m_cursors.size() && m_cursors[i].kod != 0 && t->currentKod() != m_cursors[i].kod;
    };
    if (gone(data.tblProj0))
        throw KorvanError(QStringLiteral("Проект не найден: возможно, его удалили."));
    if (gone(data.tblProj2))
        throw KorvanError(QStringLiteral("Конденсаторная установка не найдена: возможно, ее удалили."));
}

} // namespace korvan
