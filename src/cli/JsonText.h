#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace korvan {
class TTable;
}

namespace korvan::cli {

// JSON written by hand where the order of the keys is part of the output (fields in table order).
namespace json {
QByteArray string(const QString &text);
// A stored value: numbers in their shortest exact form, dates "YYYY-MM-DD", times "HH:MM:SS".
QByteArray value(const QVariant &value);
// The current row: every field by name, in table order; extra members (already JSON) appended.
QByteArray row(const TTable &table, const QList<QPair<QString, QByteArray>> &extra = {});
QByteArray array(const QList<QByteArray> &items);
QByteArray object(const QList<QPair<QString, QByteArray>> &members);

// The same texts appended to one buffer, without a text of their own: a large export writes
// millions of values, and a buffer per value cost most of its time.
void appendString(QByteArray &out, const QString &text);
void appendValue(QByteArray &out, const QVariant &value);
// A finite number in its shortest exact form, the text of QByteArray::number(d, 'g',
// QLocale::FloatingPointShortest): the shorter of the decimal and the exponent forms, the decimal
// one on a tie.
void appendNumber(QByteArray &out, double d);

// The rows of one table as objects, every field by name in table order; the keys are quoted once.
class RowWriter {
public:
    explicit RowWriter(const TTable &table);
    // The current row without its closing brace, so that members may follow it.
    void appendOpen(QByteArray &out, const TTable &table) const;

private:
    QList<QByteArray> m_keys; // "name": for each field
};
} // namespace json

} // namespace korvan::cli
