#include "gui/dialogs/ModalDialog.h"

#include <QDialog>

namespace korvan {

void openModal(QDialog *dialog, std::function<void(int result)> done)
{
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, done = std::move(done)](int result) {
            // The window that opened the dialog has the keyboard again (F10, Alt, its shortcuts),
            // also when a question closed it; what follows may open the next window over it.
            if (QWidget *opener = dialog->parentWidget(); opener && opener->window()->isVisible()) {
                opener->window()->raise();
                opener->window()->activateWindow();
            }
            if (done)
                done(result);
        },
        Qt::SingleShotConnection);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace korvan
