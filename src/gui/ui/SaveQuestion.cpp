#include "gui/ui/SaveQuestion.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

namespace korvan {

namespace {

SaveAnswerer &answerer()
{
    static SaveAnswerer installed;
    return installed;
}

} // namespace

void setSaveAnswerer(SaveAnswerer a) { answerer() = std::move(a); }

SaveAnswer askSaveChanges(QWidget *parent, const QString &text)
{
    if (answerer())
        return answerer()(text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Нет"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return answer == QMessageBox::Yes  ? SaveAnswer::Save
           : answer == QMessageBox::No ? SaveAnswer::Discard
                                       : SaveAnswer::Cancel;
}

void closeAsking(QWidget *window, bool modified, const std::function<void()> &save,
                 const std::function<void()> &discard)
{
    switch (modified ? askSaveChanges(window) : SaveAnswer::Discard) {
    case SaveAnswer::Save:
        save();
        return;
    case SaveAnswer::Cancel:
        return;
    case SaveAnswer::Discard:
        discard();
        return;
    }
}

EditWatch::EditWatch(QWidget *window, std::function<QString()> more)
    : QObject(window), m_window(window), m_more(std::move(more))
{
    window->installEventFilter(this);
}

bool EditWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Sent once the window's own showEvent has filled its fields.
    if (watched == m_window && event->type() == QEvent::ShowToParent)
        remember();
    return QObject::eventFilter(watched, event);
}

bool EditWatch::ignored(const QWidget *field) const
{
    for (const QWidget *w = field; w && w != m_window; w = w->parentWidget())
        if (m_ignored.contains(w))
            return true;
    return false;
}

QStringList EditWatch::state() const
{
    QStringList out;
    for (const QWidget *w : m_window->findChildren<QWidget *>()) {
        if (ignored(w))
            continue;
        if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
            // A spin or combo box's own line is counted with its box.
            if (!e->isReadOnly() && !qobject_cast<const QAbstractSpinBox *>(e->parentWidget()) &&
                !qobject_cast<const QComboBox *>(e->parentWidget()))
                out << e->text();
        } else if (const auto *t = qobject_cast<const QPlainTextEdit *>(w)) {
            if (!t->isReadOnly())
                out << t->toPlainText();
        } else if (const auto *t = qobject_cast<const QTextEdit *>(w)) {
            if (!t->isReadOnly())
                out << t->toPlainText();
        } else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
            if (b->isCheckable())
                out << QString::number(b->isChecked());
        } else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
            out << c->currentText();
        } else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
            if (!s->isReadOnly())
                out << s->text();
        } else if (const auto *g = qobject_cast<const QTableWidget *>(w)) {
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (const QTableWidgetItem *item = g->item(r, c); item && (item->flags() & Qt::ItemIsEditable))
                        out << item->text();
        }
    }
    if (m_more)
        out << m_more();
    return out;
}

} // namespace korvan
