#pragma once

#include "core/data/Schema.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// How a cursor reads and compares the values it holds; shared by the cursor's sources only.
namespace korvan::cursor_values {

inline const QString DateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString TimeFormat = QStringLiteral("HH:mm:ss");

inline bool isTextType(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }
inline bool isNumberType(FieldType t)
{
    return t == FieldType::Float || t == FieldType::Integer || t == FieldType::AutoInc;
}
inline bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A number as a cursor holds it (a double for every number field), read without the variant's
// general conversion: the calculations read millions of them.
inline const double *heldDouble(const QVariant &v)
{
    return v.typeId() == QMetaType::Double ? static_cast<const double *>(v.constData()) : nullptr;
}

// Orders two stored values of one field the way the store's indexes do: null first, numbers
// by value, text by code points.
inline int compareValues(FieldType type, const QVariant &a, const QVariant &b)
{
    const bool na = isNullValue(a), nb = isNullValue(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (isNumberType(type) || type == FieldType::Boolean) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (type == FieldType::Date)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (type == FieldType::Time)
        return a.toTime() < b.toTime() ? -1 : (b.toTime() < a.toTime() ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
}

} // namespace korvan::cursor_values
