#pragma once

#include "core/reports/word/DocxStyles.h"
#include "core/reports/word/DocxXml.h"
#include "core/reports/word/PageFlow.h"
#include "core/reports/word/TableLayout.h"
#include "core/reports/word/WordStory.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <functional>

namespace korvan {

class WordDocument;
class WordPageSetup;

// Writes one story of a document (the body, a header or a footer) as WordprocessingML block
// content, and collects what it refers to: the relationships of its pictures, the pictures used
// and the styles. Drawing ids run on across the stories of a document, which must not repeat them.
//
// Tables are laid out for the page here (TableLayout); a table that fits only a landscape page is
// given a landscape section of its own, with its title and its legend, when the story can have
// sections (the body: sectionWriter writes a section's properties, portrait or landscape).
//
// The body may be written in pieces, as a report finishes them: each piece is a run of whole
// paragraphs and tables that ends in a paragraph of text (see Piece).
class DocxStoryWriter {
public:
    using SectionWriter = std::function<void(QXmlStreamWriter &xml, bool landscape)>;
    // Writes what stands for the contents list where its field is: the run's format and its
    // paragraph's.
    using ContentsWriter =
        std::function<void(QXmlStreamWriter &xml, const CharacterFormat &run, const CharacterFormat &paragraph)>;

    struct Heading {
        QString text;
        int level;
        // Where it falls, as the page flow estimates it: its page and the points above it there.
        int page = 1;
        double at = 0;
    };

    struct Output {
        QXmlStreamWriter &xml;
        docx::DocxStyles &styles;
        QVector<docx::Relationship> &relationships;
        QSet<int> &usedPictures;
        int &drawingId;
        // The body's headings of levels 1 and 2, each marked by the bookmark "_Toc<its index>"
        // for the contents list; none for a header or a footer.
        QVector<Heading> *headings = nullptr;
        ContentsWriter contents = {};
        // The body's pages as they are estimated, carried on from piece to piece.
        PageFlow *flow = nullptr;
    };

    // Where the paragraphs written stand in the body.
    struct Piece {
        bool first = true; // they start the body
        bool last = true;  // they end it
        // The piece before ended inside a landscape section, which blank paragraphs or another
        // landscape table at the start of this one continue.
        bool landscapeOpen = false;
    };

    DocxStoryWriter(const WordDocument &document, const WordStory &story, const WordPageSetup &page,
                    SectionWriter sectionWriter = {});
    // A piece of the story's paragraphs (released by it or still held).
    DocxStoryWriter(const WordDocument &document, const WordStory &story,
                    const QVector<WordStory::Paragraph> &paragraphs, const WordPageSetup &page,
                    SectionWriter sectionWriter, Piece piece);

    const TableLayout &layout(int table) const { return m_layouts[table]; }
    // The width of the page's text area, at least half an inch.
    static int textWidthTwips(const WordPageSetup &page);
    // The format most paragraphs have as written (table cells at their table's size); none for
    // an empty story.
    std::optional<docx::DocxStyles::ParagraphFormat> commonestFormat() const;

    void write(const Output &output);
    // What was written ends in a landscape section: the body's last section properties are
    // landscape, or the next piece continues the section.
    bool endsLandscape() const { return m_endsLandscape; }
    // The story holds a contents list.
    bool hasContents() const { return m_hasContents; }

private:
    struct TableSpan {
        int first;
        int last;
    };

    QString pictureName(int index) const;
    void writeParagraph(const WordStory::Paragraph &paragraph, bool keepWithNext, int halfPoints);
    // A heading of the contents list: its bookmark and its entry.
    void writeHeading(const WordStory::Paragraph &paragraph, bool keepWithNext);
    void writeText(const QString &text);
    void writeRun(const CharacterFormat &format, const CharacterFormat &paragraphFormat);
    void writeTextRun(const QVector<WordStory::Glyph> &glyphs, qsizetype from, qsizetype to,
                      const CharacterFormat &paragraphFormat, int halfPoints);
    void writeField(const WordStory::Glyph &glyph, const CharacterFormat &paragraphFormat);
    void writePicture(const WordStory::Glyph &glyph, const CharacterFormat &paragraphFormat);
    void writeTable(const TableSpan &span, bool keepLastRow);
    // The table is followed by its legend: a blank paragraph, then "где" and the lines kept with it.
    bool legendFollows(int lastOfTable) const;
    // The first and the last paragraph of a table's landscape section: its title before it, its
    // legend after it.
    TableSpan landscapeSection(const TableSpan &table) const;
    // The landscape sections in story order, each with the blank paragraphs around it that
    // would otherwise be left on a page of their own.
    QVector<TableSpan> landscapeSections() const;
    // Opens the properties of a paragraph one point high (left open for a section's properties).
    static void writeHairlineProperties(QXmlStreamWriter &xml);
    void writeSectionBreak(bool landscape);
    CharacterFormat resized(int format, int halfPoints) const;
    // The estimated height of a paragraph across a width (points), at its own size or the one given.
    double paragraphHeight(const WordStory::Paragraph &paragraph, double width, int halfPoints) const;
    void flowParagraph(const WordStory::Paragraph &paragraph);
    void flowTable(const TableSpan &span);

    const WordDocument &m_document;
    const WordStory &m_story;
    const QVector<WordStory::Paragraph> &m_paragraphs;
    SectionWriter m_sectionWriter;
    Piece m_piece;
    QVector<TableSpan> m_spans;     // by table id; first -1 for a table without paragraphs
    QVector<TableLayout> m_layouts; // by table id
    const Output *m_out = nullptr;
    QString m_bookmark;          // of the heading being written
    int m_textWidth = 0;         // twips
    int m_landscapeWidth = 0;    // twips, of a landscape section's text
    double m_portraitHeight = 0; // points, of the text
    double m_landscapeHeight = 0;
    bool m_inLandscape = false;
    bool m_endsLandscape = false;
    bool m_hasContents = false;
};

} // namespace korvan
