#pragma once

#include "gui/ui/SaveQuestion.h"

#include <QList>
#include <QStringList>

namespace korvan::test {

// Answers «Сохранить изменения?» from a script instead of a message box, which nobody would
// answer in a test, and keeps the questions asked. Installed for its lifetime; once the script
// runs out it answers `rest`.
class SaveAnswers {
public:
    explicit SaveAnswers(SaveAnswer rest = SaveAnswer::Discard) : m_rest(rest)
    {
        setSaveAnswerer([this](const QString &text) {
            asked << text;
            return answers.isEmpty() ? m_rest : answers.takeFirst();
        });
    }
    ~SaveAnswers() { setSaveAnswerer({}); }
    SaveAnswers(const SaveAnswers &) = delete;
    SaveAnswers &operator=(const SaveAnswers &) = delete;

    QStringList asked;
    QList<SaveAnswer> answers;

private:
    SaveAnswer m_rest;
};

} // namespace korvan::test
