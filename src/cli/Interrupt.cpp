#include "cli/Interrupt.h"

#include "core/ChildProcessGroup.h"
#include "core/ProgressControl.h"

#include <csignal>
#include <cstdio>
#include <sys/time.h>
#include <unistd.h>

namespace korvan::cli {

namespace {

constexpr char Stopped[] = "Команда прервана (Ctrl+C). Данные остались без изменений.";
ProgressControl control(QString::fromUtf8(Stopped));

// How long a command may take to reach its next step after the first request.
constexpr suseconds_t GraceMicroseconds = 700'000;

// Ends the program at once, the helpers it started with it. The store stays as it was: an
// unfinished transaction is never in the file (SQLite's journal) nor on a server (the connection's end).
[[noreturn]] void endNow(int code)
{
    ChildProcessGroup::killAllFromSignal();
    ::_exit(code);
}

extern "C" void onGraceOver(int)
{
    const char text[] = "\n";
    ssize_t written = ::write(STDERR_FILENO, text, sizeof text - 1);
    written = ::write(STDERR_FILENO, Stopped, sizeof Stopped - 1);
    written = ::write(STDERR_FILENO, text, sizeof text - 1);
    (void)written;
    endNow(2);
}

extern "C" void onInterrupt(int signal)
{
    if (!control.cancelRequested()) {
        control.cancel();
        // A step that runs long, or a read waiting for input, must not keep the program: the
        // command stops within the grace or the program ends.
        itimerval grace{};
        grace.it_value.tv_usec = GraceMicroseconds;
        ::setitimer(ITIMER_REAL, &grace, nullptr);
        return;
    }
    // The second request ends the program at once.
    endNow(128 + signal);
}

} // namespace

void installInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // The second Ctrl+C (or SIGTERM) ends the program. The first only asks the command to stop:
    // a read, write or lock that it interrupts is restarted instead of failing with EINTR in code
    // that would not retry it (stdio drops its output then, and a reader may take a short read
    // for the end).
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    struct sigaction grace {};
    grace.sa_handler = onGraceOver;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
}

void commandEnded()
{
    itimerval none{};
    ::setitimer(ITIMER_REAL, &none, nullptr);
}

ProgressControl &commandControl() { return control; }

bool interruptRequested() { return control.cancelRequested(); }

void throwIfInterrupted() { control.throwIfCancelled(); }

Progress commandProgress(const char *what)
{
    const bool terminal = ::isatty(STDERR_FILENO);
    return control.progress([terminal, what](int value, int maximum) {
        if (terminal && maximum > 0) {
            std::fprintf(stderr, "\r%s: %d из %d", what, value, maximum);
            if (value >= maximum)
                std::fputc('\n', stderr);
            std::fflush(stderr);
        }
    });
}

} // namespace korvan::cli
