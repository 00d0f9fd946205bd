#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

class QWidget;

namespace korvan {

// «Сохранить изменения?» with Да / Нет / Отмена, asked when a window with unsaved changes is
// closed: Да (the default) keeps them, Нет gives them up, Отмена (and Esc) goes back to the window.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer askSaveChanges(QWidget *parent, const QString &text = QStringLiteral("Сохранить изменения?"));

// Tests answer the question themselves; an empty answerer restores the message box.
using SaveAnswerer = std::function<SaveAnswer(const QString &text)>;
void setSaveAnswerer(SaveAnswerer answerer);

// For a window's reject(), which Esc, «Отмена» and the title bar all reach: with changes it asks;
// Да runs `save` (what OK does: it closes the window, or keeps it open on a refused field), Нет
// runs `discard` (closing without saving), Отмена keeps the window open. Without changes, `discard`.
void closeAsking(QWidget *window, bool modified, const std::function<void()> &save,
                 const std::function<void()> &discard);

// What the user typed in a window since it was shown: the texts of its line and text edits, the
// states of its check and radio buttons, combo and spin boxes, and the editable cells of its
// table widgets, taken when the window has been shown (after its own showEvent) or by remember().
// Read-only fields and those ignored (a search, a filter value) do not count; what a window edits
// elsewhere (a cursor's rows) it adds through `more`.
class EditWatch : public QObject {
public:
    explicit EditWatch(QWidget *window, std::function<QString()> more = {});

    void ignore(QWidget *field) { m_ignored.insert(field); }
    // The present state becomes the unchanged one.
    void remember() { m_remembered = state(); }
    bool modified() const { return state() != m_remembered; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList state() const;
    bool ignored(const QWidget *field) const;

    QWidget *m_window;
    std::function<QString()> m_more;
    QSet<const QWidget *> m_ignored;
    QStringList m_remembered;
};

} // namespace korvan
