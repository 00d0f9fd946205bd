#include "core/reports/word/DocxWriter.h"

#include "core/Messages.h"
#include "core/OutputFile.h"
#include "core/reports/word/DocxBody.h"
#include "core/reports/word/DocxParts.h"
#include "core/reports/word/DocxStoryWriter.h"
#include "core/reports/word/DocxStyles.h"
#include "core/reports/word/WordDocument.h"
#include "core/reports/word/ZipWriter.h"

#include <QIODevice>
#include <QStringList>
#include <algorithm>

namespace korvan {

using namespace docx;

void DocxWriter::write(QIODevice &device) const
{
    const DocxBody::Finished body = m_document.body().finish(m_document);
    DocxBody::State state = body.state;

    // Header and footer, each with its own relationships (for pictures), only when they hold
    // something.
    struct Side {
        WdSeekView view;
        QString root;
        QString name;
        QString type;
        QString id;
        QByteArray xml;
        QVector<Relationship> relationships;
    };
    QVector<Side> sides = {
        {wdSeekCurrentPageHeader,
         QStringLiteral("w:hdr"),
         QStringLiteral("header1.xml"),
         QStringLiteral("header+xml"),
         DocxBody::HeaderId,
         {},
         {}},
        {wdSeekCurrentPageFooter,
         QStringLiteral("w:ftr"),
         QStringLiteral("footer1.xml"),
         QStringLiteral("footer+xml"),
         DocxBody::FooterId,
         {},
         {}},
    };
    const WordPageSetup &page = m_document.pageSetup();
    QStringList fonts = {CharacterFormat().name};
    for (const QString &font : std::as_const(state.fonts)) {
        if (!fonts.contains(font))
            fonts.append(font);
    }
    for (Side &side : sides) {
        const WordStory &story = m_document.story(side.view);
        if (story.isEmpty()) {
            state.relationships.removeIf([&side](const Relationship &r) { return r.id == side.id; });
            continue;
        }
        QXmlStreamWriter xml(&side.xml);
        startPart(xml, side.root);
        DocxStoryWriter(m_document, story, page)
            .write({xml, state.styles, side.relationships, state.usedPictures, state.drawingId});
        finishPart(xml, side.xml, side.name);
        const auto addFont = [&](int format) {
            if (!fonts.contains(story.format(format).name))
                fonts.append(story.format(format).name);
        };
        for (const auto &p : story.paragraphs()) {
            addFont(p.markFormat);
            for (const auto &g : p.glyphs)
                addFont(g.format);
        }
    }

    QList<int> pictures = state.usedPictures.values();
    std::sort(pictures.begin(), pictures.end());
    QStringList extensions;
    for (const int index : pictures) {
        const QString extension = m_document.pictures()[index].extension();
        if (!extensions.contains(extension))
            extensions.append(extension);
    }

    QVector<std::pair<QString, QString>> overrides = {
        {QStringLiteral("/word/document.xml"), TypeWml + QStringLiteral("document.main+xml")},
        {QStringLiteral("/word/styles.xml"), TypeWml + QStringLiteral("styles+xml")},
        {QStringLiteral("/word/settings.xml"), TypeWml + QStringLiteral("settings+xml")},
        {QStringLiteral("/word/fontTable.xml"), TypeWml + QStringLiteral("fontTable+xml")},
        {QStringLiteral("/docProps/core.xml"),
         QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")},
    };
    for (const Side &side : sides) {
        if (!side.xml.isEmpty())
            overrides.append({QStringLiteral("/word/") + side.name, TypeWml + side.type});
    }

    ZipWriter zip(device);
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypesXml(extensions, overrides));
    zip.add(QStringLiteral("_rels/.rels"),
            relationshipsXml({{QStringLiteral("rId1"), RelOfficeDocument, QStringLiteral("word/document.xml")},
                              {QStringLiteral("rId2"), RelCoreProperties, QStringLiteral("docProps/core.xml")}}));
    zip.add(QStringLiteral("docProps/core.xml"), corePropertiesXml(m_document.properties()));
    m_document.body().store(zip, body);
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationshipsXml(state.relationships));
    zip.add(QStringLiteral("word/styles.xml"), state.styles.xml());
    zip.add(QStringLiteral("word/settings.xml"), settingsXml());
    zip.add(QStringLiteral("word/fontTable.xml"), fontTableXml(fonts));
    for (const Side &side : sides) {
        if (side.xml.isEmpty())
            continue;
        zip.add(QStringLiteral("word/") + side.name, side.xml);
        if (!side.relationships.isEmpty())
            zip.add(QStringLiteral("word/_rels/") + side.name + QStringLiteral(".rels"),
                    relationshipsXml(side.relationships));
    }
    for (const int index : pictures) {
        const WordPicture &picture = m_document.pictures()[index];
        zip.add(QStringLiteral("word/media/image%1.%2").arg(index + 1).arg(picture.extension()), picture.data());
    }
    zip.finish();
}

void DocxWriter::save(const QString &path) const
{
    writeOutputFile(path, [this](QIODevice &device) { write(device); });
}

} // namespace korvan
