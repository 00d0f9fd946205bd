// TZoneBillForm: the «Оплата по зонам» window.
#include "gui/project/TZoneBillForm.h"

#include "gui/project/TBillingForm.h"
#include "gui/widgets/DialogButtons.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvan {

TZoneBillForm::TZoneBillForm(QWidget *parent)
    : QDialog(parent), m_caption(new QLabel(this)), m_grid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("ZoneBillForm"));
    setWindowTitle(QStringLiteral("Оплата по зонам."));
    m_caption->setObjectName(QStringLiteral("LabelZoneVariant"));
    m_caption->setWordWrap(true);
    m_grid->setObjectName(QStringLiteral("GridZones"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();

    auto *ok = new QPushButton(QStringLiteral("Закрыть"), this);
    QHBoxLayout *buttons = dialogButtonRow(this, ok, QStringLiteral("Справка"), TBillingForm::HelpContext);
    // One closing button is enough for a window that changes nothing.
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("btnCancel")))
        cancel->hide();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(900, 360);
}

void TZoneBillForm::showTable(const ZoneTable &table, const QString &variant)
{
    m_caption->setText(table.rows.isEmpty() ? QStringLiteral("У проекта нет правил оплаты по зонам: команда "
                                                             "«Проект» → «Тарифы...».")
                       : variant.isEmpty() ? QStringLiteral("Без вариантов компенсации.")
                                           : QStringLiteral("С компенсацией: вариант %1.").arg(variant));
    m_grid->clear();
    m_grid->setColumnCount(int(table.header.size()));
    m_grid->setHorizontalHeaderLabels(table.header);
    m_grid->setRowCount(int(table.rows.size()));
    for (int r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < table.rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(table.rows[r][c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    m_grid->resizeColumnsToContents();
}

} // namespace korvan
