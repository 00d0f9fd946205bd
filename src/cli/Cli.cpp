#include "cli/Cli.h"

#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/Interrupt.h"
#include "core/data/Engine.h"
#include "core/data/Store.h"
#include "core/Messages.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace korvan::cli {

namespace {

void printError(const QString &text)
{
    // A NUL that came with the input would end the message where it stands: it is shown as ␀.
    std::fputs(QString(text).replace(QChar(0), QChar(0x2400)).toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

// The command line of every process is open to every user of the computer.
void warnOfPassword(const QString &location)
{
    if (Store::isServerAddress(location) && Store::shownLocation(location) != location.trimmed())
        printError(QStringLiteral("Внимание: в адресе хранилища указан пароль, а параметры команды видны всем "
                                  "пользователям компьютера в списке процессов. Храните пароль в файле ~/.pgpass "
                                  "(или в переменной окружения PGPASSWORD)."));
}

// Up to 50 ms after the first conflict, doubling with each, up to 1,6 s: eight attempts wait
// about 2,4 s in all on average, 5 s at most.
void waitBeforeAttempt(int attempt)
{
    const int ceiling = 50 << std::min(attempt - 1, 5);
    const int ms = 10 + int(QRandomGenerator::global()->bounded(ceiling));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    throwIfInterrupted();
}

// Writes the command's output and makes sure it went out: a full disk or a closed pipe is told,
// never taken for success. What a command printed itself (an export) is checked with it.
bool writeOutput(const QByteArray &text, bool readsOnly)
{
    errno = 0;
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    const int error = errno;
    printError(QStringLiteral("Не удалось записать вывод команды в стандартный вывод%1.%2")
                   .arg(error ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)) : QString(),
                        readsOnly ? QString() : QStringLiteral(" Изменения, сделанные командой, сохранены.")));
    return false;
}

} // namespace

QString argumentEncodingProblem(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(QByteArrayView(argv[i]));
        if (utf8.hasError())
            return QStringLiteral("Параметр %1 командной строки («%2») не в кодировке UTF-8: такой текст нельзя "
                                  "сохранить.")
                .arg(i)
                .arg(text);
    }
    return {};
}

int run(const QStringList &arguments)
{
    Context context;
    QStringList rest = arguments.mid(1);
    try {
        while (!rest.isEmpty() && rest.first().startsWith(QLatin1String("--"))) {
            const QString option = rest.takeFirst();
            if (option == QLatin1String("--data") || option == QLatin1String("--store")) {
                if (rest.isEmpty())
                    throw KorvanError(
                        option == QLatin1String("--data")
                            ? QStringLiteral("После --data нужно указать каталог данных.")
                            : QStringLiteral("После --store нужно указать каталог данных или адрес сервера "
                                             "(postgresql://пользователь@сервер/база)."));
                context.dataDirectory = rest.takeFirst();
                // Empty, it would silently be the default folder: not what the user named.
                if (context.dataDirectory.trimmed().isEmpty())
                    throw KorvanError(QStringLiteral("После %1 указано пустое значение: укажите каталог данных или "
                                                     "адрес сервера (postgresql://пользователь@сервер/база).")
                                          .arg(option));
                warnOfPassword(context.dataDirectory);
            } else if (option == QLatin1String("--help")) {
                return writeOutput(programHelp().toUtf8(), true) ? 0 : 2;
            } else {
                throw KorvanError(QStringLiteral("Неизвестный параметр «%1».").arg(option));
            }
        }
        if (rest.isEmpty()) {
            std::fputs(programHelp().toUtf8().constData(), stderr);
            return 2;
        }
        const QString command = rest.takeFirst();
        const Command *handler = findCommand(command);
        if (!handler)
            throw KorvanError(QStringLiteral("Неизвестная команда «%1».").arg(command));
        if (rest.contains(QLatin1String("--help")))
            return writeOutput(commandHelp(*handler).toUtf8(), true) ? 0 : 2;
        context.command = handler;
        QByteArray out;
        // On a shared server a command may lose a conflict with another user's (a serialization
        // failure, a deadlock, rows added to the same table meanwhile): the server has undone it,
        // so it is run again after a short random wait, which keeps the same writers from meeting again.
        constexpr int attempts = CommandAttempts;
        for (int attempt = 1;; ++attempt) {
            context.arguments = rest;
            try {
                out = handler->run(context);
                break;
            } catch (const EngineError &e) {
                if (!e.retryable())
                    throw;
                context.closeStore();
                if (attempt < attempts)
                    waitBeforeAttempt(attempt);
                if (attempt == attempts)
                    throw KorvanError(
                        QStringLiteral("Команда не выполнена: те же данные одновременно изменяли другие "
                                       "пользователи, и все %1 попыток не удались. Повторите команду позже.\n%2")
                            .arg(attempts)
                            .arg(e.message()));
            }
        }
        return writeOutput(out + '\n', handler->readsOnly) ? 0 : 2;
    } catch (const KorvanError &e) {
        printError(e.message());
    } catch (const Abort &) {
        // the message has been shown already
    } catch (const std::exception &e) {
        printError(QStringLiteral("Внутренняя ошибка: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    return 2;
}

} // namespace korvan::cli
