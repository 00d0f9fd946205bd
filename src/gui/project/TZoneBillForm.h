// TZoneBillForm: the «Оплата по зонам» window.
#pragma once

#include "core/project/ZoneTable.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace korvan {

// "Оплата по зонам": the day's energies and money of each zone of the project's billing rules,
// without compensation and with the current variant, billed reactive energy beside the energy
// drawn. It shows what it is given; the main window fills it when it opens.
class TZoneBillForm : public QDialog {
    Q_OBJECT
public:
    explicit TZoneBillForm(QWidget *parent = nullptr);

    // `variant` names the variant of the "with compensation" rows (empty: none).
    void showTable(const ZoneTable &table, const QString &variant);
    QTableWidget *grid() const { return m_grid; }

private:
    QLabel *m_caption;
    QTableWidget *m_grid;
};

} // namespace korvan
