#include "cli/JsonText.h"

#include "core/data/TTable.h"
#include "core/Messages.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace korvan::cli::json {

namespace {

bool plainText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && u != u'"' && u != u'\\' && u != 0x7f && !QChar::isSurrogate(u);
    });
}

void throwNotFinite()
{
    // The checks of the inputs keep every result finite; should one still not be, the output
    // would not be JSON at all ("inf", "nan").
    throw KorvanError(QStringLiteral("Результат команды содержит бесконечное или неопределённое значение, "
                                     "которое нельзя вывести в JSON. Проверьте исходные данные."));
}

} // namespace

void appendString(QByteArray &out, const QString &text)
{
    // Most texts need no escape: quoted as they are, in UTF-8 (a list of many rows is mostly
    // texts, and a JSON document per text took a third of it).
    if (plainText(text)) {
        out.append('"').append(text.toUtf8()).append('"');
        return;
    }
    // Otherwise let Qt escape it: a one-element array, without its brackets.
    const QByteArray a = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out.append(a.constData() + 1, a.size() - 2);
}

QByteArray string(const QString &text)
{
    QByteArray quoted;
    quoted.reserve(text.size() * 2 + 2);
    appendString(quoted, text);
    return quoted;
}

void appendNumber(QByteArray &out, double d)
{
    if (d == 0) {
        out.append('0');
        return;
    }
    if (!std::isfinite(d))
        throwNotFinite();
    // The shortest digits that read back as d, and their exponent.
    char sci[40];
    char *const end = std::to_chars(sci, sci + sizeof sci - 1, d, std::chars_format::scientific).ptr;
    *end = '\0';
    const char *p = sci;
    char text[48];
    char *o = text;
    if (*p == '-')
        *o++ = *p++;
    const char *e = static_cast<const char *>(std::memchr(p, 'e', size_t(end - p)));
    char digits[24];
    int nd = 0;
    for (const char *q = p; q < e; ++q)
        if (*q != '.')
            digits[nd++] = *q;
    int exp = 0;
    for (const char *q = e + 2; *q; ++q)
        exp = exp * 10 + (*q - '0');
    if (e[1] == '-')
        exp = -exp;
    const int decpt = exp + 1; // digits before the decimal point
    const int absExp = exp < 0 ? -exp : exp;
    const int expLength = nd + (nd > 1 ? 1 : 0) + 2 + (absExp >= 100 ? 3 : 2);
    const int decimalLength = decpt <= 0 ? 2 - decpt + nd : decpt >= nd ? decpt : nd + 1;
    if (decimalLength <= expLength) {
        if (decpt <= 0) {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -decpt; ++i)
                *o++ = '0';
            for (int i = 0; i < nd; ++i)
                *o++ = digits[i];
        } else {
            for (int i = 0; i < decpt; ++i)
                *o++ = i < nd ? digits[i] : '0';
            if (nd > decpt) {
                *o++ = '.';
                for (int i = decpt; i < nd; ++i)
                    *o++ = digits[i];
            }
        }
    } else {
        *o++ = digits[0];
        if (nd > 1) {
            *o++ = '.';
            for (int i = 1; i < nd; ++i)
                *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = exp < 0 ? '-' : '+';
        if (absExp >= 100)
            *o++ = char('0' + absExp / 100);
        *o++ = char('0' + absExp / 10 % 10);
        *o++ = char('0' + absExp % 10);
    }
    out.append(text, o - text);
}

void appendValue(QByteArray &out, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        out.append("null", 4);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
        appendNumber(out, v.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong: {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, v.toLongLong()).ptr;
        out.append(text, end - text);
        return;
    }
    case QMetaType::Bool:
        out.append(v.toBool() ? "true" : "false");
        return;
    case QMetaType::QDate:
        appendString(out, v.toDate().toString(Qt::ISODate));
        return;
    case QMetaType::QTime:
        appendString(out, v.toTime().toString(QStringLiteral("HH:mm:ss")));
        return;
    default:
        appendString(out, v.toString());
    }
}

QByteArray value(const QVariant &v)
{
    QByteArray out;
    appendValue(out, v);
    return out;
}

RowWriter::RowWriter(const TTable &table)
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        QByteArray key = string(table.fieldName(i));
        m_keys.append(key.append(':'));
    }
}

void RowWriter::appendOpen(QByteArray &out, const TTable &table) const
{
    out.append('{');
    for (int i = 0; i < m_keys.size(); ++i) {
        if (i)
            out.append(',');
        out.append(m_keys[i]);
        appendValue(out, table.value(i));
    }
}

QByteArray row(const TTable &table, const QList<QPair<QString, QByteArray>> &extra)
{
    QByteArray out;
    out.reserve(64 * table.fieldCount());
    out.append('{');
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (i)
            out.append(',');
        appendString(out, table.fieldName(i));
        out.append(':');
        appendValue(out, table.value(i));
    }
    for (const auto &[name, json] : extra) {
        if (out.size() > 1)
            out.append(',');
        appendString(out, name);
        out.append(':').append(json);
    }
    return out.append('}');
}

QByteArray array(const QList<QByteArray> &items)
{
    QByteArray out = "[";
    for (int i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += items[i];
    }
    return out + ']';
}

QByteArray object(const QList<QPair<QString, QByteArray>> &members)
{
    QByteArray out = "{";
    for (int i = 0; i < members.size(); ++i) {
        if (i)
            out += ',';
        out += string(members[i].first) + ':' + members[i].second;
    }
    return out + '}';
}

} // namespace korvan::cli::json
