#include "core/reports/PdfEstimate.h"

#include <QByteArray>
#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cmath>

namespace korvan {

namespace {

// Calibration on this program's reports (Liberation Serif 12 pt, A4, the delivered margins): a
// project report of 96 periods and 3 variants has 6344 lines and table rows on 190 pages, about 34
// a page; a chart takes half a page. LibreOffice took 44 s for it with a new profile on a shared
// 2-core machine: about 8 s to start and a quarter of a second a page.
constexpr double LinesPerPage = 34.0;
constexpr double PagesPerPicture = 0.5;
constexpr double StartSeconds = 8.0;
constexpr double SecondsPerPage = 0.25;
// The limit: three times the estimate, at least 3 minutes.
constexpr int LimitFactor = 3;
constexpr int LeastLimitSeconds = 180;

// The elements the estimate counts, by name: paragraphs, table rows, table cells, pictures.
constexpr const char *CountedNames[] = {"w:p", "w:tr", "w:tc", "w:drawing"};
constexpr int CountedKinds = 4;
// A piece of the main text read at a time: a report of a day of minutes has more than half a
// gigabyte of it, which is never held whole.
constexpr zip_int64_t PieceBytes = 1 << 20;

// Elements of a name, with attributes or without, but not longer names that begin the same, that
// start before `end` (the name and the character after it are within the text).
qint64 countElements(const QByteArray &xml, qsizetype end, const char *name)
{
    const QByteArray open = QByteArray("<") + name;
    qint64 n = 0;
    for (qsizetype at = xml.indexOf(open); at >= 0 && at < end; at = xml.indexOf(open, at + open.size())) {
        const qsizetype next = at + open.size();
        if (next < xml.size() && (xml[next] == '>' || xml[next] == ' ' || xml[next] == '/'))
            ++n;
    }
    return n;
}

// The counts of the main text, read piece by piece; false when the document cannot be read.
bool countDocument(const QString &docxPath, qint64 (&counts)[CountedKinds])
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(docxPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool read = false;
    if (zip_file_t *file = zip_fopen(archive, "word/document.xml", 0)) {
        // The last bytes of a piece wait for the next one, so that a name cut between two
        // pieces is counted once, whole.
        constexpr qsizetype Carry = 16;
        QByteArray text;
        QByteArray piece(qsizetype(PieceBytes), Qt::Uninitialized);
        for (;;) {
            const zip_int64_t got = zip_fread(file, piece.data(), PieceBytes);
            if (got < 0)
                break;
            text.append(piece.constData(), qsizetype(got));
            const bool last = got == 0;
            const qsizetype end = last ? text.size() : std::max<qsizetype>(0, text.size() - Carry);
            for (int k = 0; k < CountedKinds; ++k)
                counts[k] += countElements(text, end, CountedNames[k]);
            if (last) {
                read = true;
                break;
            }
            text.remove(0, end);
        }
        zip_fclose(file);
    }
    zip_discard(archive);
    return read;
}

} // namespace

PdfEstimate PdfEstimate::ofCounts(qint64 paragraphs, qint64 tableRows, qint64 tableCells, qint64 pictures)
{
    // Every cell holds a paragraph of its own: those are counted by their rows.
    const qint64 lines = std::max<qint64>(0, paragraphs - tableCells) + tableRows;
    const double pages = double(lines) / LinesPerPage + double(pictures) * PagesPerPicture;
    PdfEstimate e;
    e.pages = std::max(1, int(std::ceil(pages)));
    e.seconds = int(std::ceil(StartSeconds + SecondsPerPage * e.pages));
    return e;
}

std::optional<PdfEstimate::Counts> PdfEstimate::countsOf(const QString &docxPath)
{
    qint64 counts[CountedKinds] = {};
    if (!countDocument(docxPath, counts))
        return std::nullopt;
    return Counts{counts[0], counts[1], counts[2], counts[3]};
}

PdfEstimate PdfEstimate::ofDocx(const QString &docxPath)
{
    const std::optional<Counts> c = countsOf(docxPath);
    if (!c)
        return ofCounts(0, 0, 0, 0);
    return ofCounts(c->paragraphs, c->tableRows, c->tableCells, c->pictures);
}

int PdfEstimate::timeLimitSeconds() const { return std::max(LeastLimitSeconds, LimitFactor * seconds); }

QString PdfEstimate::text() const
{
    const QString time = seconds < 60 ? QStringLiteral("около %1 с").arg(seconds)
                                      : QStringLiteral("около %1 мин").arg((seconds + 30) / 60);
    return QStringLiteral("около %1 стр., %2").arg(pages).arg(time);
}

} // namespace korvan
