#include "gui/app/ProjectUndo.h"

#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "gui/ui/CommandGuard.h"

#include <QAction>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

namespace korvan {

// One command's change of the project. The command itself has run: the first redo does nothing.
class ProjectStep : public QUndoCommand {
public:
    ProjectStep(ProjectUndo &owner, const QString &name, ProjectSnapshot before, ProjectSnapshot after)
        : QUndoCommand(name), m_owner(owner), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    void undo() override
    {
        if (auto written = m_owner.restore(m_before, m_after))
            m_before = std::move(*written);
    }
    void redo() override
    {
        if (m_first) {
            m_first = false;
            return;
        }
        if (auto written = m_owner.restore(m_after, m_before))
            m_after = std::move(*written);
    }

private:
    ProjectUndo &m_owner;
    ProjectSnapshot m_before, m_after;
    bool m_first = true;
};

ProjectUndo::ProjectUndo(TDataModule1 &data, QObject *parent)
    : QObject(parent), m_data(data), m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(StepLimit);
    m_undo = new QAction(QStringLiteral("&Отменить"), this);
    m_undo->setObjectName(QStringLiteral("mnUndo"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = new QAction(QStringLiteral("&Повторить"), this);
    m_redo->setObjectName(QStringLiteral("mnRedo"));
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(m_undo, &QAction::triggered, m_stack, &QUndoStack::undo);
    connect(m_redo, &QAction::triggered, m_stack, &QUndoStack::redo);
    connect(m_stack, &QUndoStack::indexChanged, this, &ProjectUndo::updateActions);
    updateActions();
    followProject();
}

void ProjectUndo::updateActions()
{
    m_undo->setEnabled(m_stack->canUndo());
    m_redo->setEnabled(m_stack->canRedo());
    m_undo->setText(m_stack->canUndo() ? QStringLiteral("&Отменить: %1").arg(m_stack->undoText())
                                       : QStringLiteral("&Отменить"));
    m_redo->setText(m_stack->canRedo() ? QStringLiteral("&Повторить: %1").arg(m_stack->redoText())
                                       : QStringLiteral("&Повторить"));
    m_undo->setStatusTip(QString(m_undo->text()).remove(QLatin1Char('&')));
    m_redo->setStatusTip(QString(m_redo->text()).remove(QLatin1Char('&')));
}

void ProjectUndo::followProject()
{
    const TTable &project = *m_data.tblProj0;
    const qint64 kod = project.active() && !project.isEmpty() ? project.currentKod() : 0;
    if (kod != m_project)
        clear();
    m_project = kod;
}

void ProjectUndo::clear()
{
    m_stack->clear();
    // clear() leaves the texts as they were when the index does not move.
    updateActions();
}

void ProjectUndo::record(const QString &name, const std::function<void()> &command)
{
    followProject();
    std::optional<ProjectSnapshot> before;
    if (m_project != 0)
        runGuarded([&] { before = takeProjectSnapshot(m_data.store(), m_project); });
    command();
    followProject();
    if (!before || m_project != before->projectKod)
        return;
    std::optional<ProjectSnapshot> after;
    runGuarded([&] { after = takeProjectSnapshot(m_data.store(), m_project); });
    if (after && *after != *before)
        m_stack->push(new ProjectStep(*this, name, std::move(*before), std::move(*after)));
}

std::optional<ProjectSnapshot> ProjectUndo::restore(const ProjectSnapshot &target, const ProjectSnapshot &expected)
{
    std::optional<ProjectSnapshot> written;
    runBusy([&] { written = restoreProjectSnapshot(m_data, target, expected); });
    if (!written) {
        // The stack is in the middle of its own undo: forgotten once it has returned.
        QTimer::singleShot(0, this, &ProjectUndo::clear);
        return std::nullopt;
    }
    emit restored();
    return written;
}

} // namespace korvan
