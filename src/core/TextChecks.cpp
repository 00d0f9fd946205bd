#include "core/TextChecks.h"

namespace korvan {

QString textProblem(const QString &text, int maxLength, bool multiline)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("непарный суррогат UTF-16 (\\u%1) в позиции %2: такой текст нельзя сохранить.")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                .arg(i + 1);
        const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (c.category() == QChar::Other_Control && !(multiline && lineBreak))
            return QStringLiteral("управляющий символ (код %1) в позиции %2: в окнах его ввести нельзя.")
                .arg(c.unicode())
                .arg(i + 1);
    }
    if (maxLength > 0 && text.size() > maxLength)
        return QStringLiteral("текст длиной %1 символов не помещается в поле размером %2 символов.")
            .arg(text.size())
            .arg(maxLength);
    return {};
}

bool blankText(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Format && c != QChar(0x00AD))
            return false;
    return true;
}

} // namespace korvan
