#include "core/reports/word/ZipWriter.h"

#include "core/Messages.h"

#include <QDateTime>
#include <QIODevice>

#include <zlib.h>

#include <limits>

namespace korvan {

namespace {

// Sizes and offsets of a plain zip archive are 32-bit.
constexpr quint64 ZipLimit = std::numeric_limits<quint32>::max();

void zeros(QByteArray &out, int bytes) { out.append(bytes, '\0'); }

// Little-endian, as zip wants it; at most 8 bytes.
void putLe(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

KorvanError tooLarge()
{
    return KorvanError(QStringLiteral("Документ слишком велик: часть файла .docx больше 4 ГБ. Уменьшите отчет "
                                      "(например, отключите таблицы периодов в параметрах отчета)."));
}

KorvanError writeFailure() { return KorvanError(QStringLiteral("Не удалось записать упакованный документ.")); }

} // namespace

struct ZipWriter::Deflate {
    z_stream stream{};
    Entry entry;
};

ZipWriter::ZipWriter(QIODevice &device) : m_device(device)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    m_date = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    m_time = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

ZipWriter::~ZipWriter()
{
    if (m_deflate) {
        deflateEnd(&m_deflate->stream);
        delete m_deflate;
    }
}

void ZipWriter::put(const QByteArray &bytes)
{
    if (m_device.write(bytes) != bytes.size())
        throw writeFailure();
}

void ZipWriter::add(const QString &name, const QByteArray &data)
{
    begin(name);
    write(data);
    end();
}

void ZipWriter::begin(const QString &name)
{
    if (m_deflate)
        throw KorvanError(QStringLiteral("Предыдущая часть документа не завершена."));
    auto *d = new Deflate;
    d->entry.name = name.toUtf8();
    d->entry.offset = quint64(m_device.pos());
    d->entry.crc = quint32(crc32(0, nullptr, 0));
    // The fastest deflate: a report's XML repeats itself so much that it still shrinks about
    // tenfold, in a third of the time the default level takes. Raw: the zip headers frame it.
    if (deflateInit2(&d->stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        delete d;
        throw KorvanError(QStringLiteral("Не удалось упаковать документ: нет памяти для сжатия."));
    }
    m_deflate = d;
    if (d->entry.offset > ZipLimit)
        throw tooLarge();
    // The local header, its CRC and sizes filled in by end().
    QByteArray header;
    putLe(header, 0x04034b50, 4);
    putLe(header, 20, 2);      // version needed: 2.0
    putLe(header, 1 << 11, 2); // the name is UTF-8
    putLe(header, 8, 2);       // deflate
    putLe(header, m_time, 2);
    putLe(header, m_date, 2);
    zeros(header, 4 + 4 + 4);
    putLe(header, quint64(d->entry.name.size()), 2);
    putLe(header, 0, 2);
    header.append(d->entry.name);
    put(header);
}

void ZipWriter::deflate(const char *data, qint64 size, bool finishing)
{
    z_stream &z = m_deflate->stream;
    char buffer[64 * 1024];
    qint64 left = size;
    do {
        // zlib takes at most 4 GiB at a time.
        const uInt chunk = uInt(std::min<qint64>(left, 1 << 30));
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        z.avail_in = chunk;
        data += chunk;
        left -= chunk;
        const int flush = finishing && left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            result = ::deflate(&z, flush);
            if (result == Z_STREAM_ERROR)
                throw KorvanError(QStringLiteral("Не удалось упаковать документ."));
            const qint64 produced = qint64(sizeof buffer) - z.avail_out;
            if (produced > 0 && m_device.write(buffer, produced) != produced)
                throw writeFailure();
            m_deflate->entry.compressed += quint64(produced);
        } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    } while (left > 0);
}

void ZipWriter::write(const char *data, qint64 size)
{
    if (!m_deflate)
        throw KorvanError(QStringLiteral("Часть документа не начата."));
    if (size <= 0)
        return;
    Entry &e = m_deflate->entry;
    for (qint64 done = 0; done < size;) {
        const uInt chunk = uInt(std::min<qint64>(size - done, 1 << 30));
        e.crc = quint32(crc32(e.crc, reinterpret_cast<const Bytef *>(data + done), chunk));
        done += chunk;
    }
    e.size += quint64(size);
    if (e.size > ZipLimit)
        throw tooLarge();
    deflate(data, size, false);
}

void ZipWriter::end()
{
    if (!m_deflate)
        throw KorvanError(QStringLiteral("Часть документа не начата."));
    deflate(nullptr, 0, true);
    deflateEnd(&m_deflate->stream);
    const Entry entry = m_deflate->entry;
    delete m_deflate;
    m_deflate = nullptr;
    if (entry.compressed > ZipLimit)
        throw tooLarge();
    const qint64 after = m_device.pos();
    QByteArray sizes;
    putLe(sizes, entry.crc, 4);
    putLe(sizes, entry.compressed, 4);
    putLe(sizes, entry.size, 4);
    if (!m_device.seek(qint64(entry.offset) + 14))
        throw writeFailure();
    put(sizes);
    if (!m_device.seek(after))
        throw writeFailure();
    m_entries.append(entry);
}

void ZipWriter::finish()
{
    if (m_deflate)
        throw KorvanError(QStringLiteral("Часть документа не завершена."));
    const quint64 start = quint64(m_device.pos());
    QByteArray directory;
    for (const Entry &e : m_entries) {
        putLe(directory, 0x02014b50, 4);
        putLe(directory, 20, 2); // made by: 2.0, MS-DOS attributes
        putLe(directory, 20, 2);
        putLe(directory, 1 << 11, 2);
        putLe(directory, 8, 2);
        putLe(directory, m_time, 2);
        putLe(directory, m_date, 2);
        putLe(directory, e.crc, 4);
        putLe(directory, e.compressed, 4);
        putLe(directory, e.size, 4);
        putLe(directory, quint64(e.name.size()), 2);
        zeros(directory, 2 + 2 + 2 + 2 + 4); // extra, comment, disk, internal and external attributes
        putLe(directory, e.offset, 4);
        directory.append(e.name);
    }
    const quint64 directorySize = quint64(directory.size());
    if (start + directorySize > ZipLimit || m_entries.size() > 0xFFFF)
        throw tooLarge();
    putLe(directory, 0x06054b50, 4);
    zeros(directory, 2 + 2); // this disk, the directory's disk
    putLe(directory, quint64(m_entries.size()), 2);
    putLe(directory, quint64(m_entries.size()), 2);
    putLe(directory, directorySize, 4);
    putLe(directory, start, 4);
    putLe(directory, 0, 2); // no comment
    put(directory);
}

} // namespace korvan
