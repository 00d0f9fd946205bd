#include "CliRun.h"

#include <QProcess>

namespace korvan::test {

CliRun runCli(const QString &dataDir, const QStringList &args, const QByteArray &input,
              const QProcessEnvironment &environment, int timeoutMs)
{
    QProcess p;
    if (!environment.isEmpty())
        p.setProcessEnvironment(environment);
    p.start(qEnvironmentVariable("KORVAN_CLI"),
            (dataDir.isEmpty() ? QStringList{} : QStringList{"--data", dataDir}) + args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(timeoutMs);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

} // namespace korvan::test
