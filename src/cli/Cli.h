#pragma once

#include <QStringList>

namespace korvan::cli {

// Runs one command line (arguments()[0] is the program) and returns the exit code: 0 on
// success, 2 on any error (its Russian text on standard error, nothing written).
int run(const QStringList &arguments);

// How many times a command on a server is run when others' changes conflict with it.
constexpr int CommandAttempts = 8;

// The raw command line, before it becomes texts: a parameter that is not UTF-8 would become
// U+FFFD characters and be stored so. The message naming the first such one, or nothing.
QString argumentEncodingProblem(int argc, const char *const *argv);

} // namespace korvan::cli
