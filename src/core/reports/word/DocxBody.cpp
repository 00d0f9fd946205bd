#include "core/reports/word/DocxBody.h"

#include "core/Messages.h"
#include "core/reports/word/WordDocument.h"
#include "core/reports/word/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>
#include <algorithm>

namespace korvan {

using namespace docx;

const QString DocxBody::HeaderId = QStringLiteral("rId4");
const QString DocxBody::FooterId = QStringLiteral("rId5");

namespace {

KorvanError temporaryFailure()
{
    return KorvanError(QStringLiteral("Не удалось записать временный файл документа в папку «%1». Возможно, на "
                                      "диске недостаточно места.")
                           .arg(QDir::toNativeSeparators(QDir::tempPath())));
}

// The section properties: the page, and the header and footer, which every section repeats.
void writeSection(QXmlStreamWriter &xml, const WordDocument &document, bool landscape)
{
    WordPageSetup p = document.pageSetup();
    if (landscape)
        p.setOrientation(wdOrientLandscape);
    start(xml, QStringLiteral("w:sectPr"));
    if (!document.story(wdSeekCurrentPageHeader).isEmpty())
        empty(xml, QStringLiteral("w:headerReference"),
              {{QStringLiteral("w:type"), QStringLiteral("default")}, {QStringLiteral("r:id"), DocxBody::HeaderId}});
    if (!document.story(wdSeekCurrentPageFooter).isEmpty())
        empty(xml, QStringLiteral("w:footerReference"),
              {{QStringLiteral("w:type"), QStringLiteral("default")}, {QStringLiteral("r:id"), DocxBody::FooterId}});
    start(xml, QStringLiteral("w:pgSz"));
    xml.writeAttribute(QStringLiteral("w:w"), number(p.pageWidthTwips()));
    xml.writeAttribute(QStringLiteral("w:h"), number(p.pageHeightTwips()));
    if (p.orientation() == wdOrientLandscape)
        xml.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
    xml.writeEndElement(); // w:pgSz
    empty(xml, QStringLiteral("w:pgMar"),
          {{QStringLiteral("w:top"), number(twips(p.topMargin()))},
           {QStringLiteral("w:right"), number(twips(p.rightMargin()))},
           {QStringLiteral("w:bottom"), number(twips(p.bottomMargin()))},
           {QStringLiteral("w:left"), number(twips(p.leftMargin()))},
           {QStringLiteral("w:header"), number(twips(p.headerDistance()))},
           {QStringLiteral("w:footer"), number(twips(p.footerDistance()))},
           {QStringLiteral("w:gutter"), QStringLiteral("0")}});
    empty(xml, QStringLiteral("w:cols"), {{QStringLiteral("w:space"), QStringLiteral("708")}});
    xml.writeEndElement(); // w:sectPr
}

void addFonts(const WordStory &story, const QVector<WordStory::Paragraph> &paragraphs, QStringList &fonts)
{
    // A story has a handful of formats: each is looked at once.
    QSet<int> seen;
    const auto add = [&](int format) {
        if (seen.contains(format))
            return;
        seen.insert(format);
        if (!fonts.contains(story.format(format).name))
            fonts.append(story.format(format).name);
    };
    for (const auto &p : paragraphs) {
        add(p.markFormat);
        for (const auto &g : p.glyphs)
            add(g.format);
    }
}

// The page of each heading as the page flow estimates it, with the list's own lines added below
// it: the flow met the list's field before it knew how many entries it would have.
QVector<int> headingPages(const DocxBody::Contents &c, const QVector<DocxStoryWriter::Heading> &headings,
                          double pageHeight)
{
    const double list = headings.size() * 12 * 1.15;
    QVector<int> pages;
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const DocxStoryWriter::Heading &h = headings[i];
        pages << (i < c.headingsBefore ? h.page : h.page + int((h.at + list) / std::max(1.0, pageHeight)));
    }
    return pages;
}

// The contents list in place of its field, inside the paragraph that holds the field: one entry a
// paragraph, each a link to its heading with, after a dotted tab, a page reference to the heading's
// bookmark. The reference is saved with the page the flow estimates (Word shows it as it is, and
// puts in its own on F9); LibreOffice computes every reference when it lays the document out.
QByteArray contentsXml(const DocxBody::Contents &c, const QVector<DocxStoryWriter::Heading> &headings,
                       DocxStyles &styles, int tabTwips, double pageHeight)
{
    const QVector<int> pages = headingPages(c, headings, pageHeight);
    QByteArray out;
    const auto piece = [&](const std::function<void(QXmlStreamWriter &)> &write) {
        QByteArray bytes;
        QXmlStreamWriter xml(&bytes);
        write(xml);
        xml.writeCharacters(QString()); // closes a start tag left open
        out += bytes;
    };
    const auto fieldChar = [&](QXmlStreamWriter &xml, const QString &type) {
        startRun(xml, styles, c.run, c.paragraph);
        empty(xml, QStringLiteral("w:fldChar"), {{QStringLiteral("w:fldCharType"), type}});
        xml.writeEndElement(); // w:r
    };
    const auto instruction = [&](QXmlStreamWriter &xml, const QString &code) {
        startRun(xml, styles, c.run, c.paragraph);
        start(xml, QStringLiteral("w:instrText"), {{QStringLiteral("xml:space"), QStringLiteral("preserve")}});
        xml.writeCharacters(code);
        xml.writeEndElement(); // w:instrText
        xml.writeEndElement(); // w:r
    };
    const auto entry = [&](QXmlStreamWriter &xml, qsizetype index) {
        const QString bookmark = QStringLiteral("_Toc%1").arg(index);
        start(xml, QStringLiteral("w:hyperlink"),
              {{QStringLiteral("w:anchor"), bookmark}, {QStringLiteral("w:history"), QStringLiteral("1")}});
        startRun(xml, styles, c.run, c.paragraph);
        start(xml, QStringLiteral("w:t"));
        xml.writeCharacters(headings[index].text);
        xml.writeEndElement(); // w:t
        empty(xml, QStringLiteral("w:tab"));
        xml.writeEndElement(); // w:r
        fieldChar(xml, QStringLiteral("begin"));
        instruction(xml, QStringLiteral(" PAGEREF %1 \\h ").arg(bookmark));
        fieldChar(xml, QStringLiteral("separate"));
        startRun(xml, styles, c.run, c.paragraph);
        start(xml, QStringLiteral("w:t"));
        xml.writeCharacters(QString::number(pages[index]));
        xml.writeEndElement(); // w:t
        xml.writeEndElement(); // w:r
        fieldChar(xml, QStringLiteral("end"));
        xml.writeEndElement(); // w:hyperlink
    };
    if (!headings.isEmpty())
        piece([&](QXmlStreamWriter &xml) { entry(xml, 0); });
    // The paragraph that holds the field is the first entry's; every further one has its own.
    for (qsizetype i = 1; i < headings.size(); ++i) {
        out += "</w:p>";
        piece([&](QXmlStreamWriter &xml) {
            start(xml, QStringLiteral("w:p"));
            startContentsEntryProperties(xml, headings[i].level, tabTwips);
            xml.writeEndElement(); // w:pPr
            entry(xml, i);
        });
    }
    return out;
}

} // namespace

DocxBody::DocxBody()
{
    m_state.relationships = {
        {QStringLiteral("rId1"), RelStyles, QStringLiteral("styles.xml")},
        {QStringLiteral("rId2"), RelSettings, QStringLiteral("settings.xml")},
        {QStringLiteral("rId3"), RelFontTable, QStringLiteral("fontTable.xml")},
        {HeaderId, RelHeader, QStringLiteral("header1.xml")},
        {FooterId, RelFooter, QStringLiteral("footer1.xml")},
    };
}

DocxBody::~DocxBody() = default;

void DocxBody::write(const WordDocument &document, const QVector<WordStory::Paragraph> &paragraphs, bool last,
                     State &state, QByteArray &out)
{
    const WordStory &story = document.story(wdSeekMainDocument);
    DocxStoryWriter writer(
        document, story, paragraphs, document.pageSetup(),
        [&document](QXmlStreamWriter &xml, bool landscape) { writeSection(xml, document, landscape); },
        DocxStoryWriter::Piece{!state.started, last, state.landscapeOpen});
    if (!state.started) {
        // The commonest paragraph format of the first piece goes without naming a style.
        if (const auto commonest = writer.commonestFormat())
            state.styles.setDefault(*commonest);
        state.started = true;
    }
    addFonts(story, paragraphs, state.fonts);

    const qint64 base = state.bytes;
    QXmlStreamWriter xml(&out);
    writer.write({xml, state.styles, state.relationships, state.usedPictures, state.drawingId, &state.headings,
                  [&](QXmlStreamWriter &x, const CharacterFormat &run, const CharacterFormat &paragraph) {
                      x.writeCharacters(QString()); // the paragraph's start tag is complete
                      state.contents.append({base + out.size(), run, paragraph, int(state.headings.size())});
                  },
                  &state.flow});
    if (last)
        writeSection(xml, document, writer.endsLandscape());
    xml.writeCharacters(QString());
    if (xml.hasError())
        throw KorvanError(QStringLiteral("Не удалось сформировать часть документа \"word/document.xml\"."));
    state.landscapeOpen = writer.endsLandscape();
    state.hasContents = state.hasContents || writer.hasContents();
    state.bytes += out.size();
}

void DocxBody::writePiece(const WordDocument &document, const QVector<WordStory::Paragraph> &paragraphs)
{
    if (paragraphs.isEmpty())
        return;
    if (!m_file) {
        auto file =
            std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("korvan-XXXXXX.xml")));
        if (!file->open())
            throw temporaryFailure();
        m_file = std::move(file);
    }
    State state = m_state;
    QByteArray xml;
    write(document, paragraphs, false, state, xml);
    if (m_file->write(xml) != xml.size())
        throw temporaryFailure();
    m_state = std::move(state);
}

DocxBody::Finished DocxBody::finish(const WordDocument &document) const
{
    Finished result;
    result.state = m_state;
    write(document, document.story(wdSeekMainDocument).paragraphs(), true, result.state, result.tail);
    for (const Contents &c : result.state.contents)
        result.contents.append(contentsXml(c, result.state.headings, result.state.styles,
                                           DocxStoryWriter::textWidthTwips(document.pageSetup()),
                                           document.pageSetup().textHeight()));
    return result;
}

void DocxBody::store(ZipWriter &zip, const Finished &finished) const
{
    QByteArray head;
    QByteArray foot;
    {
        QXmlStreamWriter xml(&head);
        startPart(xml, QStringLiteral("w:document"));
        start(xml, QStringLiteral("w:body"));
        xml.writeCharacters(QString());
        const qsizetype headSize = head.size();
        xml.writeEndDocument();
        foot = head.mid(headSize);
        head.truncate(headSize);
    }
    zip.begin(QStringLiteral("word/document.xml"));
    zip.write(head);

    // The body's XML, with each contents list spliced in at its place.
    QVector<std::pair<qint64, const QByteArray *>> inserts;
    for (qsizetype i = 0; i < finished.contents.size(); ++i)
        inserts.append({finished.state.contents[i].at, &finished.contents[i]});
    std::sort(inserts.begin(), inserts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    qsizetype next = 0;
    qint64 at = 0; // position in the body's XML
    const auto copy = [&](const char *data, qint64 size) {
        while (size > 0) {
            while (next < inserts.size() && inserts[next].first == at)
                zip.write(*inserts[next++].second);
            const qint64 upTo = next < inserts.size() ? std::min(size, inserts[next].first - at) : size;
            zip.write(data, upTo);
            data += upTo;
            size -= upTo;
            at += upTo;
        }
    };
    if (m_state.bytes > 0) {
        QFile file(m_file->fileName());
        if (!m_file->flush() || !file.open(QIODevice::ReadOnly))
            throw temporaryFailure();
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (qint64 left = m_state.bytes; left > 0;) {
            const qint64 read = file.read(buffer.data(), std::min<qint64>(left, buffer.size()));
            if (read <= 0)
                throw temporaryFailure();
            copy(buffer.constData(), read);
            left -= read;
        }
    }
    copy(finished.tail.constData(), finished.tail.size());
    while (next < inserts.size())
        zip.write(*inserts[next++].second);
    zip.write(foot);
    zip.end();
}

} // namespace korvan
