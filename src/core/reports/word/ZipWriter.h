#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

namespace korvan {

// Writes a zip archive to a device as it goes, one entry after the other, each deflated while
// it is written: an entry of any length takes a few buffers of memory. The device must be able
// to seek back, which fills in an entry's sizes once it is complete. A failure raises a
// KorvanError; the device holds no usable archive then.
class ZipWriter {
public:
    explicit ZipWriter(QIODevice &device);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // A whole entry at once.
    void add(const QString &name, const QByteArray &data);
    // An entry written in parts: begin, any number of writes, end.
    void begin(const QString &name);
    void write(const char *data, qint64 size);
    void write(const QByteArray &data) { write(data.constData(), data.size()); }
    void end();
    // The central directory: the archive is complete.
    void finish();

private:
    struct Entry {
        QByteArray name;
        quint32 crc = 0;
        quint64 compressed = 0;
        quint64 size = 0;
        quint64 offset = 0;
    };
    struct Deflate;

    void put(const QByteArray &bytes);
    void deflate(const char *data, qint64 size, bool finishing);

    QIODevice &m_device;
    QVector<Entry> m_entries;
    Deflate *m_deflate = nullptr; // the entry being written
    quint16 m_time = 0;
    quint16 m_date = 0;
};

} // namespace korvan
