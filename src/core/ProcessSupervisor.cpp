// The supervisor runs in a child forked from a program with threads: until it ends it makes only
// async-signal-safe calls (no allocation, no stdio, no Qt), reading folders with getdents64.
#include "core/ProcessSupervisor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvan::supervisor {

namespace {

void report(int fd, std::int32_t kind, std::int32_t value)
{
    const Report r{kind, value};
    ssize_t n = 0;
    do
        n = ::write(fd, &r, sizeof r);
    while (n < 0 && errno == EINTR);
}

void setSignals(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2})
        ::sigaction(signal, &action, nullptr);
}

void closeRange(unsigned first, unsigned last)
{
    if (first > last)
        return;
    if (::syscall(SYS_close_range, first, last, 0) == 0)
        return;
    for (unsigned fd = first; fd <= std::min(last, 65535u); ++fd)
        ::close(int(fd));
}

// Every descriptor but these: a copy of the program's lock or of its database must not outlive it.
void closeAllBut(int a, int b, int c)
{
    int keep[3] = {a, b, c};
    std::sort(keep, keep + 3);
    unsigned next = 3;
    for (int fd : keep) {
        if (fd < int(next))
            continue;
        closeRange(next, unsigned(fd) - 1);
        next = unsigned(fd) + 1;
    }
    closeRange(next, ~0u);
}

void sleepMs(long ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// "/proc/self/task/TID/children" without snprintf.
void childrenPath(char *out, std::size_t size)
{
    const char head[] = "/proc/self/task/";
    const char tail[] = "/children";
    char digits[24];
    int n = 0;
    for (long v = ::syscall(SYS_gettid); v > 0 && n < 23; v /= 10)
        digits[n++] = char('0' + v % 10);
    std::size_t at = 0;
    for (const char *p = head; *p && at + 1 < size; ++p)
        out[at++] = *p;
    while (n > 0 && at + 1 < size)
        out[at++] = digits[--n];
    for (const char *p = tail; *p && at + 1 < size; ++p)
        out[at++] = *p;
    out[at] = '\0';
}

// The helper's descendants that left its group are the supervisor's children now (it is their
// subreaper): each is killed with its own group.
void killChildren()
{
    char path[64];
    childrenPath(path, sizeof path);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    long pid = 0;
    for (ssize_t i = 0; i <= n; ++i) {
        if (i < n && buffer[i] >= '0' && buffer[i] <= '9') {
            pid = pid * 10 + (buffer[i] - '0');
            continue;
        }
        if (pid > 0) {
            ::kill(pid_t(pid), SIGKILL);
            ::killpg(pid_t(pid), SIGKILL);
        }
        pid = 0;
    }
}

// Kills the group and every descendant and waits until none is left (at most about 4 s, for a
// process stuck in the kernel).
void killEverything(pid_t group)
{
    for (int round = 0; round < 400; ++round) {
        ::killpg(group, SIGKILL);
        killChildren();
        for (;;) {
            int status = 0;
            const pid_t p = ::waitpid(-1, &status, WNOHANG);
            if (p > 0)
                continue;
            if (p < 0 && errno == ECHILD)
                return;
            break;
        }
        sleepMs(10);
    }
}

struct Dirent64 {
    ino64_t ino;
    off64_t off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

bool dots(const char *name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

void removeTree(int parent, const char *name, int depth)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::unlinkat(parent, name, 0);
        return;
    }
    // Removing entries while reading the folder may skip some: it is read again until empty.
    for (int pass = 0; pass < 4 && depth < 32; ++pass) {
        bool any = false;
        ::lseek(fd, 0, SEEK_SET);
        alignas(8) char buffer[4096];
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (long at = 0; at < n;) {
                const auto *entry = reinterpret_cast<const Dirent64 *>(buffer + at);
                at += entry->reclen;
                if (dots(entry->name))
                    continue;
                any = true;
                if (entry->type == DT_DIR || (::unlinkat(fd, entry->name, 0) != 0 && errno == EISDIR))
                    removeTree(fd, entry->name, depth + 1);
            }
        }
        if (!any)
            break;
    }
    ::close(fd);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The dead program's work folders: its own only (the temporary folder is shared), never through a link.
void removeFolders(const Setup &s)
{
    const int dir = ::open(s.tempDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const std::size_t prefix = std::strlen(s.folderPrefix);
    alignas(8) char buffer[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto *entry = reinterpret_cast<const Dirent64 *>(buffer + at);
            at += entry->reclen;
            if (std::strncmp(entry->name, s.folderPrefix, prefix) != 0)
                continue;
            struct stat info {};
            if (::fstatat(dir, entry->name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) &&
                info.st_uid == ::geteuid())
                removeTree(dir, entry->name, 0);
        }
    }
    ::close(dir);
}

[[noreturn]] void startHelper(const Setup &s, int execReport)
{
    ::setpgid(0, 0);
    // Should the supervisor itself be killed, the leader goes with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    setSignals(SIG_DFL);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0 && null != 0) {
        ::dup2(null, 0);
        ::close(null);
    }
    ::dup2(s.outputWrite, 1);
    ::dup2(s.outputWrite, 2);
    if (s.outputWrite > 2)
        ::close(s.outputWrite);
    ::close(s.aliveRead);
    ::close(s.statusWrite);
    ::execve(s.program, s.argv, s.envp);
    const int error = errno;
    ssize_t n = 0;
    do
        n = ::write(execReport, &error, sizeof error);
    while (n < 0 && errno == EINTR);
    ::_exit(127);
}

} // namespace

void run(const Setup &s) noexcept
{
    // The terminal's Ctrl+C and the session's end reach the program, whose death ends the work;
    // the supervisor itself waits for that.
    setSignals(SIG_IGN);
    struct sigaction child {};
    child.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &child, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    closeAllBut(s.aliveRead, s.statusWrite, s.outputWrite);

    int exec[2];
    if (::getppid() != s.parent || ::pipe2(exec, O_CLOEXEC) != 0) {
        report(s.statusWrite, StartFailed, errno ? errno : ESRCH);
        if (::getppid() != s.parent)
            removeFolders(s);
        ::_exit(1);
    }
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::close(exec[0]);
        startHelper(s, exec[1]);
    }
    const int forkError = errno;
    ::close(exec[1]);
    ::close(s.outputWrite);
    if (helper < 0) {
        report(s.statusWrite, StartFailed, forkError);
        ::_exit(1);
    }
    ::setpgid(helper, helper); // whichever of the two runs first
    int execError = 0;
    ssize_t n = 0;
    do
        n = ::read(exec[0], &execError, sizeof execError);
    while (n < 0 && errno == EINTR);
    ::close(exec[0]);
    if (n == sizeof execError) {
        killEverything(helper);
        report(s.statusWrite, StartFailed, execError);
        ::_exit(1);
    }
    report(s.statusWrite, Started, helper);

    bool ended = false;
    for (;;) {
        pollfd alive{s.aliveRead, POLLIN, 0};
        // Nothing is ever written to the pipe: any event is its end.
        if (::poll(&alive, 1, ended ? -1 : 50) > 0)
            break;
        if (ended)
            continue;
        int status = 0;
        pid_t p = 0;
        while ((p = ::waitpid(-1, &status, WNOHANG)) > 0) {
            if (p == helper) {
                ended = true;
                // What the helper left running goes with it before its end is told.
                killEverything(helper);
                report(s.statusWrite, Ended, status);
                break;
            }
        }
    }
    killEverything(helper);
    if (::getppid() != s.parent)
        removeFolders(s);
    ::_exit(0);
}

} // namespace korvan::supervisor
