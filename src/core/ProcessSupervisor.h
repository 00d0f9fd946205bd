#pragma once

#include <cstdint>
#include <sys/types.h>

namespace korvan::supervisor {

// What the supervisor of a helper program (see ChildProcessGroup) is given before it is forked:
// everything prepared, since after the fork of a program with threads only async-signal-safe
// calls are allowed.
struct Setup {
    const char *program = nullptr;
    char *const *argv = nullptr;
    char *const *envp = nullptr;
    int aliveRead = -1;   // its end means: the work is over (the program's end() or its death)
    int statusWrite = -1; // reports to the program
    int outputWrite = -1; // the helper's output and errors
    pid_t parent = 0;
    const char *tempDir = nullptr;      // where the program's work folders are
    const char *folderPrefix = nullptr; // "korvan-vkp-PID-": the folders to remove when the program died
};

// One report, written whole into the status pipe.
struct Report {
    std::int32_t kind;
    std::int32_t value;
};
enum : std::int32_t {
    Started = 1,     // value: the helper's process, the leader of its group
    StartFailed = 2, // value: errno
    Ended = 3,       // value: the helper's wait status
};

// Runs in the forked child: starts the helper, reports, and when the work is over kills the
// helper's group and every descendant left, removes the work folders of a program that died, and ends.
[[noreturn]] void run(const Setup &setup) noexcept;

} // namespace korvan::supervisor
