#pragma once

#include <QString>

class QIODevice;

namespace korvan {

class WordDocument;

// Writes a WordDocument as an Office Open XML word-processing package (.docx).
class DocxWriter {
public:
    explicit DocxWriter(const WordDocument &document) : m_document(document) {}

    // The package, written to the device as it is made (the body's XML goes straight from the
    // document's temporary file into its deflated entry).
    void write(QIODevice &device) const;
    // Writes the package to a temporary file beside the target and puts it in place only when it
    // is complete. A failure raises a KorvanError naming the file.
    void save(const QString &path) const;

private:
    const WordDocument &m_document;
};

} // namespace korvan
