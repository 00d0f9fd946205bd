#include "core/reports/word/WordDocument.h"

#include "core/Messages.h"
#include "core/reports/word/DocxWriter.h"

#include <algorithm>

namespace korvan {

WordDocument::WordDocument() : m_selection(*this) {}

void WordDocument::seekView(WdSeekView view)
{
    switch (view) {
    case wdSeekMainDocument:
    case wdSeekCurrentPageHeader:
    case wdSeekCurrentPageFooter:
        m_selection.seek(&story(view));
        return;
    }
    throw KorvanError(QStringLiteral("Неизвестная область документа: %1.").arg(int(view)));
}

WordStory &WordDocument::story(WdSeekView view) { return const_cast<WordStory &>(std::as_const(*this).story(view)); }

const WordStory &WordDocument::story(WdSeekView view) const
{
    switch (view) {
    case wdSeekCurrentPageHeader:
        return m_header;
    case wdSeekCurrentPageFooter:
        return m_footer;
    case wdSeekMainDocument:
        break;
    }
    return m_main;
}

int WordDocument::addPicture(WordPicture picture)
{
    picture.fitInto(qint64(m_pageSetup.textWidth() * WordPicture::EmuPerPoint),
                    qint64(m_pageSetup.textHeight() * WordPicture::EmuPerPoint));
    m_pictures.append(std::move(picture));
    return int(m_pictures.size()) - 1;
}

void WordDocument::writeFinished(int paragraph)
{
    if (m_holds > 0 || m_streamThreshold <= 0)
        return;
    // What the held text weighs: its characters, and a paragraph as much as a few of them.
    const qint64 held = qint64(m_main.length() - m_main.paragraphStart(m_main.firstHeld())) +
                        ParagraphWeight * qint64(m_main.paragraphs().size());
    if (held < std::max<qint64>(m_streamThreshold, m_nextCheck))
        return;
    // The last paragraph of what is written out is text that is not kept with the next one, and
    // not in a table: nothing after it can change how it and what stands before it are laid out.
    int cut = std::min(paragraph, m_main.paragraphCount() - 1);
    while (cut > m_main.firstHeld()) {
        const WordStory::Paragraph &p = m_main.paragraph(cut - 1);
        if (!p.inTable() && !p.glyphs.isEmpty() && !p.keepWithNext)
            break;
        --cut;
    }
    if (cut <= m_main.firstHeld()) {
        m_nextCheck = held + m_streamThreshold; // nothing finished yet: look again later
        return;
    }
    m_body.writePiece(*this, m_main.release(cut));
    m_nextCheck = 0;
}

void WordDocument::save(const QString &path) const { DocxWriter(*this).save(path); }

} // namespace korvan
