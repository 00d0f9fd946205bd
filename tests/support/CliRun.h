#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korvan::test {

// One run of the command-line program (KORVAN_CLI, set by the build) as a user runs it.
struct CliRun {
    int code = -1;
    QByteArray out;
    QString err; // the error stream, trimmed

    QJsonDocument doc() const { return QJsonDocument::fromJson(out); }
    // const: a chain of keys reads values, as on a parsed document
    const QJsonObject json() const { return doc().object(); }
};

// Runs the program with "--data dataDir" before the arguments (none when dataDir is empty), the
// input on its standard input and, when given, its own environment; waits up to timeoutMs.
CliRun runCli(const QString &dataDir, const QStringList &args, const QByteArray &input = {},
              const QProcessEnvironment &environment = {}, int timeoutMs = 60000);

} // namespace korvan::test
