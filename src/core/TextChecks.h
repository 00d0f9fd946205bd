#pragma once

#include <QString>

namespace korvan {

// The text's problem as an input for a field of that size (0: no limit): characters the windows
// cannot type (control characters, a lone half of a surrogate pair) or too many of them. Every
// way a text arrives (a window, a JSON file, an option of the command-line program) is checked so.
QString textProblem(const QString &text, int maxLength, bool multiline);

// Nothing a reader would see: blanks and invisible characters only (zero-width spaces and joiners,
// the byte order mark, soft hyphens), so that a required name made of them is as empty as "".
bool blankText(const QString &text);

} // namespace korvan
