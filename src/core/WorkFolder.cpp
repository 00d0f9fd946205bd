#include "core/WorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan {

namespace {

constexpr char Prefix[] = "korvan-vkp-";

} // namespace

QByteArray workFolderPrefix(qint64 pid) { return Prefix + QByteArray::number(pid) + '-'; }

QString workFolderTemplate(const QString &what)
{
    // No blanks: LibreOffice takes its profile's folder as a URL.
    return QDir::temp().filePath(QString::fromLatin1(workFolderPrefix(QCoreApplication::applicationPid())) + what +
                                 QStringLiteral("-XXXXXX"));
}

int removeAbandonedWorkFolders()
{
    int removed = 0;
    const QDir temp = QDir::temp();
    const QStringList names = temp.entryList({QString::fromLatin1(Prefix) + QLatin1Char('*')},
                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QStringList parts = name.mid(int(sizeof Prefix) - 1).split(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = parts.value(0).toLongLong(&ok);
        if (!ok || pid <= 0 || parts.size() < 2)
            continue;
        // A process that still runs (or one of another user, which kill may not signal) keeps its folders.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Only this user's own folders, never one through a link: the temporary folder is shared.
        struct stat info {};
        const QByteArray path = QFile::encodeName(temp.filePath(name));
        if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (QDir(temp.filePath(name)).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace korvan
