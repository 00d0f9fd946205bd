#include "gui/widgets/LongWork.h"

#include "core/data/CursorPositions.h"
#include "core/data/Store.h"
#include "core/data/TDataModule1.h"
#include "gui/ui/CommandGuard.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace korvan {

namespace {

QPointer<QProgressDialog> running;

// Esc asks the work to stop, as «Отмена» does, and the dialog stays until the work has stopped. A
// plain progress dialog takes Esc as a shortcut of its own that only resets the bar, and the
// work would go on behind it.
class WorkDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
            event->accept(); // delivered as a key press: reject() below
            return true;
        }
        return QProgressDialog::event(event);
    }
    void reject() override
    {
        if (QPushButton *b = findChild<QPushButton *>(QStringLiteral("btnCancel")); b && b->isEnabled())
            emit canceled();
    }
};

} // namespace

LongWork::LongWork(QWidget *parent, const QString &title) : m_parent(parent), m_title(title) {}

LongWork::~LongWork() { close(); }

QProgressDialog *LongWork::runningDialog() { return running; }

void LongWork::open()
{
    if (m_dialog)
        return;
    m_dialog = new WorkDialog(m_parent);
    m_dialog->setObjectName(QStringLiteral("LongWorkDialog"));
    m_dialog->setWindowTitle(m_title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setMinimumWidth(460);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), m_dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    m_dialog->setCancelButton(cancel);
    // A moving bar until the work says how far it has to go.
    m_dialog->setRange(0, 0);
    m_dialog->setValue(0);
    m_dialog->setLabelText(QStringLiteral("Подготовка..."));
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] {
        m_control.cancel();
        m_dialog->setLabelText(QStringLiteral("Отмена: работа останавливается..."));
        if (QPushButton *b = m_dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")))
            b->setEnabled(false);
    });
    m_timer = new QTimer(m_dialog);
    QObject::connect(m_timer, &QTimer::timeout, m_dialog, [this] { refresh(); });
    m_timer->start(100);
    running = m_dialog;
}

void LongWork::show()
{
    if (m_dialog && !m_dialog->isVisible()) {
        refresh();
        m_dialog->show();
    }
}

void LongWork::refresh()
{
    if (!m_dialog || m_control.cancelRequested())
        return;
    const QString step = m_control.step();
    if (!step.isEmpty() && m_dialog->labelText() != step)
        m_dialog->setLabelText(step);
    const int maximum = m_control.maximum();
    if (maximum > 0) {
        if (m_dialog->maximum() != maximum)
            m_dialog->setRange(0, maximum);
        m_dialog->setValue(qBound(0, m_control.value(), maximum));
    }
}

void LongWork::close()
{
    if (!m_dialog)
        return;
    m_timer->stop();
    m_dialog->hide();
    m_dialog->deleteLater();
    m_dialog = nullptr;
    running = nullptr;
    m_timer = nullptr;
}

Progress LongWork::progress()
{
    return m_control.progress([this](int, int) {
        // Work that ends within a moment shows no dialog; longer work shows it from then on.
        if (m_dialog && !m_dialog->isVisible() && m_started.elapsed() >= ShowAfterMs)
            show();
        refresh();
        // While the modal dialog shows, only it takes the user's input (its «Отмена»); before
        // that the window only repaints.
        QApplication::processEvents(m_dialog && m_dialog->isVisible() ? QEventLoop::AllEvents
                                                                      : QEventLoop::ExcludeUserInputEvents);
        m_control.throwIfCancelled();
    });
}

void LongWork::beside(const std::function<void()> &work)
{
    m_control.throwIfCancelled();
    open();
    std::exception_ptr failure;
    QEventLoop loop;
    QThread *thread = QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    bool finished = false;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QElapsedTimer started;
    started.start();
    thread->start();
    // Work that ends within a moment shows no dialog; meanwhile the window repaints (and shows a
    // message the work asks for) but takes no input.
    while (!finished && started.elapsed() < ShowAfterMs) {
        thread->wait(20);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished) {
        // From now on the modal dialog takes the window's input: only its «Отмена» is heard.
        show();
        loop.exec();
    }
    thread->wait();
    delete thread;
    refresh();
    if (failure)
        std::rethrow_exception(failure);
}

void LongWork::here(const std::function<void()> &work)
{
    m_control.throwIfCancelled();
    open();
    m_started.start();
    work();
}

void LongWork::onData(TDataModule1 &data, const DataCommand &command)
{
    Store &store = data.store();
    const QList<TTable *> tables = data.tables();
    const bool editing = std::any_of(tables.begin(), tables.end(), [](const TTable *t) { return t->editing(); });
    // On a server the command stays on the window's connection, which holds the user's locks and
    // hears the other programs' changes.
    if (store.onServer() || store.filePath().isEmpty() || store.readOnly() || store.transactionDepth() > 0 || editing) {
        here([&] {
            Store::Transaction tx(store);
            command(data, progress());
            m_control.throwIfCancelled();
            tx.commit();
        });
        return;
    }
    const CursorPositions before = CursorPositions::of(data);
    CursorPositions after;
    try {
        beside([&] {
            const std::unique_ptr<Store> own = store.openBeside();
            TDataModule1 module(*own);
            before.placeOn(module);
            before.throwIfGone(module);
            Store::Transaction tx(*own);
            command(module, m_control.progress());
            m_control.throwIfCancelled();
            tx.commit();
            after = CursorPositions::of(module);
        });
    } catch (...) {
        // Nothing was committed; the window's cursors re-read all the same, at no cost.
        store.changedBeside();
        throw;
    }
    store.changedBeside();
    after.placeOn(data);
}

bool runLongCommand(QWidget *parent, TDataModule1 &data, const QString &title, const QString &step,
                    const LongWork::DataCommand &command)
{
    return runGuarded([&] {
        LongWork work(parent, title);
        work.control().setStep(step);
        work.onData(data, command);
    });
}

} // namespace korvan
