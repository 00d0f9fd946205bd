#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace korvan {

// A file the user names for an output (a report, a PDF, a picture) is theirs: it is written only
// when it does not exist yet or is a regular file, a symbolic link counting as the file it points
// to. A pipe, a device, a folder or a link to nothing is refused before any work starts, with a
// message naming it, and left as it was. So is a file of the store or of the program itself
// (see protectFromOutput), whatever path or link names it.
void checkOutputFile(const QString &path);
// Refuses two outputs of one command that are one file, however each is named.
void requireDistinctOutputs(const QString &first, const QString &second);

// Files no output may replace, with what they are for the message («хранилища данных»): a store
// registers its data file, its journal, log and shared memory and its lock when it opens them,
// existing or not yet. The program's own files (its executables, the libraries it runs with,
// its installed documents) are protected from the start.
void protectFromOutput(const QStringList &paths, const QString &what);

// Writes the whole output at once: into a temporary file beside it, renamed over the target only
// once every byte is on disk, so a failure leaves the old file as it was. Checks the target again.
void writeOutputFile(const QString &path, const QByteArray &bytes);
// The same for an output written as it is made: write() fills the temporary file, in which it
// may seek back; a KorvanError from it leaves the target as it was.
void writeOutputFile(const QString &path, const std::function<void(QIODevice &)> &write);

} // namespace korvan
