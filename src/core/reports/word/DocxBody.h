#pragma once

#include "core/reports/word/CharacterFormat.h"
#include "core/reports/word/DocxStoryWriter.h"
#include "core/reports/word/DocxStyles.h"
#include "core/reports/word/DocxXml.h"
#include "core/reports/word/WordStory.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <memory>

class QTemporaryFile;

namespace korvan {

class WordDocument;
class ZipWriter;

// The main text of a document on its way into word/document.xml. The paragraphs a report has
// finished are written as XML to a temporary file at once and let go, so that a report of any
// length keeps in memory only what it is still building; what the body refers to (styles,
// pictures, fonts, the headings of the contents list) is gathered as it goes. Saving writes the
// file's XML, then the paragraphs the story still holds; it can be done again after more text.
class DocxBody {
public:
    // Relationship ids of the document part that stand for the header and the footer; the
    // pictures of the body come after them.
    static const QString HeaderId;
    static const QString FooterId;

    struct Contents {
        qint64 at; // in the body's XML
        CharacterFormat run;
        CharacterFormat paragraph;
        int headingsBefore = 0; // the headings above the list, whose pages it does not move
    };

    // What the body written so far leaves for the rest of the package.
    struct State {
        bool started = false; // the default paragraph format is fixed
        docx::DocxStyles styles;
        QVector<docx::Relationship> relationships; // of the document part
        QSet<int> usedPictures;
        int drawingId = 0;
        QStringList fonts;
        QVector<DocxStoryWriter::Heading> headings;
        bool landscapeOpen = false;
        bool hasContents = false;
        QVector<Contents> contents;
        PageFlow flow;
        qint64 bytes = 0; // of XML
    };

    // The whole body ready to be stored: the state after it, the XML of the held paragraphs, and
    // the contents lists, each in place of its field.
    struct Finished {
        State state;
        QByteArray tail;
        QVector<QByteArray> contents;
    };

    DocxBody();
    ~DocxBody();
    DocxBody(const DocxBody &) = delete;
    DocxBody &operator=(const DocxBody &) = delete;

    // Writes paragraphs released from the main story: whole tables, ending in a paragraph of
    // text that nothing before it is kept with. A failure raises a KorvanError.
    void writePiece(const WordDocument &document, const QVector<WordStory::Paragraph> &paragraphs);
    // Bytes of XML in the temporary file.
    qint64 writtenBytes() const { return m_state.bytes; }

    // Everything after the temporary file: the held paragraphs, the last section's properties.
    Finished finish(const WordDocument &document) const;
    // word/document.xml as one entry of the package.
    void store(ZipWriter &zip, const Finished &finished) const;

private:
    static void write(const WordDocument &document, const QVector<WordStory::Paragraph> &paragraphs, bool last,
                      State &state, QByteArray &out);

    State m_state;
    std::unique_ptr<QTemporaryFile> m_file;
};

} // namespace korvan
