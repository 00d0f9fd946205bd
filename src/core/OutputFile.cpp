#include "core/OutputFile.h"

#include "core/Messages.h"
#include "core/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace korvan {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("папка");
    if (S_ISFIFO(mode))
        return QStringLiteral("именованный канал");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("устройство");
    if (S_ISSOCK(mode))
        return QStringLiteral("сокет");
    return QStringLiteral("особый файл");
}

// Where a path leads: the file (when it exists) and the folder and name it has or would have,
// links followed, so that two names of one file, or of one file still to be made, compare equal.
struct Place {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool folderExists = false;
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    QByteArray name;
};

Place placeOf(const QString &path)
{
    QString real = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(real);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        real = target.isEmpty() ? info.symLinkTarget() : target;
    }
    Place place;
    struct stat st {};
    if (::stat(QFile::encodeName(real).constData(), &st) == 0) {
        place.exists = true;
        place.device = st.st_dev;
        place.inode = st.st_ino;
    }
    const QFileInfo file(real);
    if (::stat(QFile::encodeName(file.absolutePath()).constData(), &st) == 0) {
        place.folderExists = true;
        place.folderDevice = st.st_dev;
        place.folderInode = st.st_ino;
    }
    place.name = QFile::encodeName(file.fileName());
    return place;
}

bool samePlace(const Place &a, const Place &b)
{
    if (a.exists && b.exists && a.device == b.device && a.inode == b.inode)
        return true;
    return a.folderExists && b.folderExists && a.folderDevice == b.folderDevice && a.folderInode == b.folderInode &&
           a.name == b.name;
}

struct Protected {
    QStringList paths;
    QString what;
};

QMutex protectedMutex;
QList<Protected> &protectedFiles()
{
    static QList<Protected> files;
    return files;
}

// The program's own files: its executables, every file it has mapped (its libraries), and what
// an installed program put under its prefix.
QStringList programFiles()
{
    QStringList files;
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString bin = QFileInfo(self).absolutePath();
    files << self;
    for (const char *name : {"korvan-vkp", "korvan-vkp-cli"})
        files << bin + QLatin1Char('/') + QLatin1String(name);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype slash = line.indexOf('/');
            if (slash > 0 && !line.endsWith("(deleted)"))
                files << QFile::decodeName(line.mid(slash));
        }
    }
    files.removeDuplicates();
    return files;
}

QStringList programFolders()
{
    const QString bin = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    if (QDir::cleanPath(bin) != QDir::cleanPath(QStringLiteral(KORVAN_INSTALL_BINDIR)))
        return {};
    const QString share = QDir::cleanPath(bin + QStringLiteral("/../share"));
    return {share + QStringLiteral("/doc/korvan-vkp")};
}

void refuseProtected(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const Place target = placeOf(path);
    QList<Protected> groups;
    {
        const QMutexLocker lock(&protectedMutex);
        groups = protectedFiles();
    }
    groups.append({programFiles(), QStringLiteral("программы")});
    for (const Protected &group : std::as_const(groups))
        for (const QString &file : group.paths)
            if (samePlace(target, placeOf(file)))
                throw KorvanError(QStringLiteral("Файл «%1» является файлом %2 («%3»): записывать в него программа "
                                                 "не будет. Укажите другое имя файла.")
                                      .arg(shown, group.what, QDir::toNativeSeparators(file)));
    const QString real = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    for (const QString &folder : programFolders()) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && !real.isEmpty() &&
            (real == canonical || real.startsWith(canonical + QLatin1Char('/'))))
            throw KorvanError(QStringLiteral("Файл «%1» находится в папке программы «%2»: записывать туда программа "
                                             "не будет. Укажите другое имя файла.")
                                  .arg(shown, QDir::toNativeSeparators(folder)));
    }
}

} // namespace

void protectFromOutput(const QStringList &paths, const QString &what)
{
    QStringList absolute;
    for (const QString &p : paths)
        absolute << QFileInfo(p).absoluteFilePath();
    const QMutexLocker lock(&protectedMutex);
    for (const Protected &known : std::as_const(protectedFiles()))
        if (known.paths == absolute)
            return;
    protectedFiles().append({absolute, what});
}

void requireDistinctOutputs(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty() || !samePlace(placeOf(first), placeOf(second)))
        return;
    throw KorvanError(QStringLiteral("Файлы «%1» и «%2» — один и тот же файл: укажите для отчета и для PDF разные "
                                     "файлы.")
                          .arg(QDir::toNativeSeparators(first), QDir::toNativeSeparators(second)));
}

void checkOutputFile(const QString &path)
{
    refuseProtected(path);
    const QString shown = QDir::toNativeSeparators(path);
    const QByteArray name = QFile::encodeName(path);
    struct stat own {};
    if (::lstat(name.constData(), &own) != 0)
        return; // nothing there yet: the file is made new
    struct stat target {};
    if (::stat(name.constData(), &target) != 0) {
        if (S_ISLNK(own.st_mode))
            throw KorvanError(QStringLiteral("Файл «%1» является символической ссылкой на несуществующий файл «%2»: "
                                             "записывать через нее программа не будет. Укажите другое имя файла.")
                                  .arg(shown, QDir::toNativeSeparators(QFileInfo(path).symLinkTarget())));
        return;
    }
    if (!S_ISREG(target.st_mode))
        throw KorvanError(QStringLiteral("«%1» не является обычным файлом (это %2): записывать в него программа не "
                                         "будет. Укажите другое имя файла.")
                              .arg(shown, kindOf(target.st_mode)));
}

void writeOutputFile(const QString &path, const QByteArray &bytes)
{
    writeOutputFile(path, [&bytes](QIODevice &file) {
        if (file.write(bytes) != bytes.size())
            throw KorvanError(QString());
    });
}

void writeOutputFile(const QString &path, const std::function<void(QIODevice &)> &write)
{
    checkOutputFile(path);
    const QString shown = QDir::toNativeSeparators(path);
    // QSaveFile writes beside the file a link points to and renames over it, the link staying.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw KorvanError(QStringLiteral("Не удалось создать файл \"%1\". Проверьте, что папка существует и "
                                         "доступна для записи.")
                              .arg(shown));
    const KorvanError failed(QStringLiteral("Не удалось записать файл \"%1\". Возможно, он открыт в другой "
                                            "программе или на диске недостаточно места.")
                                 .arg(shown));
    try {
        write(file);
    } catch (const KorvanError &e) {
        // A failure of the file itself is told as such; any other one as it was raised.
        const bool fileFailed = file.error() != QFileDevice::NoError || e.message().isEmpty();
        file.cancelWriting();
        if (fileFailed)
            throw failed;
        throw;
    }
    if (!file.commit())
        throw failed;
}

} // namespace korvan
