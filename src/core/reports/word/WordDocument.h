#pragma once

#include "core/reports/word/DocumentProperties.h"
#include "core/reports/word/DocxBody.h"
#include "core/reports/word/WordPageSetup.h"
#include "core/reports/word/WordPicture.h"
#include "core/reports/word/WordSelection.h"
#include "core/reports/word/WordStory.h"
#include "core/reports/WordConstants.h"

#include <QString>
#include <QVector>

namespace korvan {

// A Word document: the main text, a header and a footer, the page setup, the pictures, and the
// one selection the report code writes through, as in Word's object model. save() writes it as a
// .docx file.
//
// The main text does not stay in memory: once the story holds enough text, the paragraphs before the
// selection that are finished (whole tables, and text up to a paragraph that nothing before it
// is kept with) are written out to the body's temporary file and let go, so that a report takes
// about the same memory whatever its length.
class WordDocument {
public:
    WordDocument();
    WordDocument(const WordDocument &) = delete;
    WordDocument &operator=(const WordDocument &) = delete;

    WordSelection &selection() { return m_selection; }
    const WordSelection &selection() const { return m_selection; }
    WordPageSetup &pageSetup() { return m_pageSetup; }
    const WordPageSetup &pageSetup() const { return m_pageSetup; }

    // ActiveWindow.ActivePane.View.SeekView: moves the selection into the header or the footer
    // (to its start) or back to the main text (to where it was).
    void seekView(WdSeekView view);

    WordStory &story(WdSeekView view);
    const WordStory &story(WdSeekView view) const;

    // Takes a picture into the document, shrunk to fit the page; returns its index.
    int addPicture(WordPicture picture);
    const QVector<WordPicture> &pictures() const { return m_pictures; }

    DocumentProperties &properties() { return m_properties; }
    const DocumentProperties &properties() const { return m_properties; }

    // Writes out the finished paragraphs of the main text before the given one, when the story
    // holds enough of them to be worth it (see setStreamThreshold).
    void writeFinished(int paragraph);
    // How much the main text holds before it writes some out: characters, a paragraph counting as
    // ParagraphWeight of them (what it takes in memory besides its text); 0 never.
    static constexpr int ParagraphWeight = 16;
    void setStreamThreshold(qint64 weight) { m_streamThreshold = weight; }
    const DocxBody &body() const { return m_body; }

    // While one exists, nothing is written out: for code that goes back to paragraphs it has
    // written (by their index) after writing more.
    class Hold {
    public:
        explicit Hold(WordDocument &document) : m_document(document) { ++m_document.m_holds; }
        ~Hold() { --m_document.m_holds; }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        WordDocument &m_document;
    };

    // Writes the document as a .docx file. The file is replaced only once it is completely
    // written; a failure raises a KorvanError naming the file and leaves any earlier file as it was.
    void save(const QString &path) const;

private:
    WordStory m_main;
    WordStory m_header;
    WordStory m_footer;
    WordPageSetup m_pageSetup;
    QVector<WordPicture> m_pictures;
    DocumentProperties m_properties;
    DocxBody m_body;
    // About 3 MB: a long table or formula lines over a day of minutes are written out soon.
    qint64 m_streamThreshold = 256 * 1024;
    qint64 m_nextCheck = 0; // held weight at which to look for finished text again
    int m_holds = 0;
    WordSelection m_selection; // last: it refers to the stories
};

} // namespace korvan
