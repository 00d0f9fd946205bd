#include "core/ChildProcessGroup.h"

#include "core/ProcessSupervisor.h"
#include "core/WorkFolder.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace korvan {

namespace {

// The registry a signal handler reads: plain atomics, no allocation, no lock.
constexpr int Slots = 32;
std::atomic<pid_t> groups[Slots];

void registerGroup(pid_t group)
{
    for (auto &slot : groups) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, group))
            return;
    }
}

void unregisterGroup(pid_t group)
{
    for (auto &slot : groups) {
        pid_t expected = group;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

extern "C" void onTermination(int signal)
{
    ChildProcessGroup::killAllFromSignal();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

ChildProcessGroup::ChildProcessGroup() = default;

ChildProcessGroup::~ChildProcessGroup() { end(); }

bool ChildProcessGroup::start(const QString &program, const QStringList &arguments)
{
    end();
    m_output.clear();
    m_statusBytes.clear();
    m_error.clear();
    m_finished = false;
    m_waitStatus = 0;

    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        m_error = QStringLiteral("программа «%1» не найдена").arg(program);
        return false;
    }
    // Everything the child needs is made before the fork.
    QByteArrayList storage;
    storage << QFile::encodeName(path);
    for (const QString &a : arguments)
        storage << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray tempDir = QFile::encodeName(QDir::tempPath());
    const QByteArray prefix = workFolderPrefix(::getpid());

    int alive[2] = {-1, -1}, status[2] = {-1, -1}, output[2] = {-1, -1};
    if (::pipe2(alive, O_CLOEXEC) != 0 || ::pipe2(status, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        for (int *p : {alive, status, output}) {
            closeFd(p[0]);
            closeFd(p[1]);
        }
        return false;
    }
    supervisor::Setup setup;
    setup.program = storage.first().constData();
    setup.argv = argv.data();
    setup.envp = environ;
    setup.aliveRead = alive[0];
    setup.statusWrite = status[1];
    setup.outputWrite = output[1];
    setup.parent = ::getpid();
    setup.tempDir = tempDir.constData();
    setup.folderPrefix = prefix.constData();

    const pid_t pid = ::fork();
    if (pid == 0)
        supervisor::run(setup);
    const int forkError = errno;
    ::close(alive[0]);
    ::close(status[1]);
    ::close(output[1]);
    m_alive = alive[1];
    m_status = status[0];
    m_outputFd = output[0];
    if (pid < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(forkError));
        closeAll();
        return false;
    }
    m_supervisor = pid;
    ::fcntl(m_status, F_SETFL, O_NONBLOCK);
    ::fcntl(m_outputFd, F_SETFL, O_NONBLOCK);
    // The supervisor says at once whether the program started.
    const QDeadlineTimer deadline(30000);
    while (m_group == 0 && m_error.isEmpty() && m_status >= 0 && !deadline.hasExpired())
        poll(int(std::max<qint64>(1, deadline.remainingTime())));
    if (m_group == 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("программа не запустилась");
        end();
        return false;
    }
    registerGroup(pid_t(m_group));
    return true;
}

void ChildProcessGroup::readStatus()
{
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(m_status, buffer, sizeof buffer);
        if (n > 0) {
            m_statusBytes.append(buffer, n);
            continue;
        }
        if (n == 0 || errno != EAGAIN) {
            // The supervisor is gone: whatever it did not report did not end well.
            closeFd(m_status);
            if (!m_finished && m_group > 0) {
                m_finished = true;
                m_waitStatus = -1;
            }
        }
        break;
    }
    while (m_statusBytes.size() >= qsizetype(sizeof(supervisor::Report))) {
        supervisor::Report r{};
        std::memcpy(&r, m_statusBytes.constData(), sizeof r);
        m_statusBytes.remove(0, sizeof r);
        if (r.kind == supervisor::Started)
            m_group = r.value;
        else if (r.kind == supervisor::StartFailed)
            m_error = QString::fromLocal8Bit(std::strerror(r.value));
        else if (r.kind == supervisor::Ended) {
            m_finished = true;
            m_waitStatus = r.value;
        }
    }
}

bool ChildProcessGroup::poll(int ms)
{
    pollfd fds[2];
    nfds_t count = 0;
    for (int fd : {m_status, m_outputFd})
        if (fd >= 0)
            fds[count++] = pollfd{fd, POLLIN, 0};
    if (count == 0)
        return false;
    if (::poll(fds, count, ms) <= 0)
        return false;
    const qsizetype before = m_output.size();
    if (m_outputFd >= 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_outputFd, buffer, sizeof buffer);
            if (n > 0) {
                m_output.append(buffer, n);
                continue;
            }
            if (n == 0 || errno != EAGAIN)
                closeFd(m_outputFd);
            break;
        }
    }
    const bool wasFinished = m_finished;
    if (m_status >= 0)
        readStatus();
    return m_output.size() > before || m_finished != wasFinished;
}

bool ChildProcessGroup::waitForFinished(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!m_finished && m_supervisor > 0) {
        poll(int(std::max<qint64>(0, deadline.remainingTime())));
        if (deadline.hasExpired())
            break;
    }
    // The last of its output may still be in the pipe.
    if (m_finished)
        while (m_outputFd >= 0 && poll(0)) {
        }
    return m_finished;
}

bool ChildProcessGroup::waitForOutput(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (m_supervisor > 0 && (m_outputFd >= 0 || m_status >= 0)) {
        if (poll(int(std::max<qint64>(0, deadline.remainingTime()))))
            return true;
        if (deadline.hasExpired())
            break;
    }
    return false;
}

bool ChildProcessGroup::exitedNormally() const { return m_finished && m_waitStatus >= 0 && WIFEXITED(m_waitStatus); }

int ChildProcessGroup::exitCode() const { return exitedNormally() ? WEXITSTATUS(m_waitStatus) : -1; }

void ChildProcessGroup::end()
{
    if (m_group > 0) {
        const auto group = pid_t(m_group);
        if (!m_finished) {
            // A moment to end by itself, then no more.
            if (::killpg(group, SIGTERM) == 0)
                waitForFinished(2000);
            ::killpg(group, SIGKILL);
        }
        unregisterGroup(group);
        m_group = 0;
    }
    // The pipe's end tells the supervisor to kill whatever is left; it ends soon after.
    closeFd(m_alive);
    if (m_supervisor > 0) {
        int status = 0;
        while (::waitpid(pid_t(m_supervisor), &status, 0) < 0 && errno == EINTR) {
        }
        m_supervisor = 0;
    }
    closeAll();
}

void ChildProcessGroup::closeAll()
{
    closeFd(m_alive);
    closeFd(m_status);
    closeFd(m_outputFd);
}

void ChildProcessGroup::killAllFromSignal() noexcept
{
    for (auto &slot : groups) {
        const pid_t group = slot.load();
        if (group > 0)
            ::killpg(group, SIGKILL);
    }
}

void ChildProcessGroup::installTerminationCleanup()
{
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
}

int ChildProcessGroup::registeredGroups()
{
    int n = 0;
    for (const auto &slot : groups)
        n += slot.load() > 0 ? 1 : 0;
    return n;
}

} // namespace korvan
