#pragma once

#include "core/project/ProjectSnapshot.h"

#include <QObject>
#include <functional>

class QAction;
class QUndoStack;

namespace korvan {

class TDataModule1;

// «Правка» → «Отменить» / «Повторить» of the main window: every command that changed the open
// project is a step from the project's state before it to its state after it. Another project
// opened (or this one gone) leaves nothing to undo. A step whose project was changed since by
// something that is no step (another user of a server, the catalogue) is refused, with its
// message, and the steps are forgotten.
class ProjectUndo : public QObject {
    Q_OBJECT
public:
    // Steps kept, at the least; older ones are forgotten.
    static constexpr int StepLimit = 50;

    ProjectUndo(TDataModule1 &data, QObject *parent);

    // Runs a command on the current project; when it changed the project, the step named `name`
    // («замена графика по счетам») is kept.
    void record(const QString &name, const std::function<void()> &command);
    // Nothing to undo: the open project changed, or was deleted.
    void clear();
    void followProject();

    QUndoStack *stack() const { return m_stack; }
    // The menu items, with Ctrl+Z and Ctrl+Y, «Отменить: ...» naming the step.
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

signals:
    // A step was undone or redone: the window shows the project anew.
    void restored();

private:
    friend class ProjectStep;
    void updateActions();
    // Puts the project to `target`, expecting it to be at `expected`; the state written, or
    // nothing after the message.
    std::optional<ProjectSnapshot> restore(const ProjectSnapshot &target, const ProjectSnapshot &expected);

    TDataModule1 &m_data;
    QUndoStack *m_stack;
    QAction *m_undo, *m_redo;
    qint64 m_project = 0;
};

} // namespace korvan
