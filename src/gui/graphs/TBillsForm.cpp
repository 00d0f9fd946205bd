// TBillsForm: the «Суточный график по счетам» dialog.
#include "gui/graphs/TBillsForm.h"

#include "core/calc/Numbers.h"
#include "core/Messages.h"
#include "gui/graphs/GraphCellDelegate.h"
#include "gui/ui/InputProblemBox.h"
#include "gui/ui/SaveQuestion.h"
#include "gui/widgets/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvan {

namespace {

const QString MonthNames[MonthsInYear] = {
    QStringLiteral("Январь"),   QStringLiteral("Февраль"), QStringLiteral("Март"),   QStringLiteral("Апрель"),
    QStringLiteral("Май"),      QStringLiteral("Июнь"),    QStringLiteral("Июль"),   QStringLiteral("Август"),
    QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};

enum Column { WpColumn, WqColumn, DaysColumn, ColumnCount };

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

QTableWidgetItem *readOnly(const QString &text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(alignment);
    return item;
}

QString moneyText(double x) { return fixedText(x, 2); }

} // namespace

TBillsForm::TBillsForm(QWidget *parent)
    : QDialog(parent), m_grid(new QTableWidget(MonthsInYear, ColumnCount, this)), m_months(new QTableWidget(this)),
      m_industry(new QComboBox(this)), m_enterprise(new QComboBox(this)), m_basis(new QComboBox(this)),
      m_yearly(new QCheckBox(QStringLiteral("&Годовые итоги по счетам"), this)), m_maxima(new QLabel(this))
{
    setObjectName(QStringLiteral("BillsForm"));
    setWindowTitle(QStringLiteral("Суточный график по счетам."));
    m_edits = new EditWatch(this);

    m_grid->setObjectName(QStringLiteral("GridBills"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Wp, кВтч"), QStringLiteral("Wq, кВАрч"), QStringLiteral("Рабочих дней")});
    QStringList months(std::begin(MonthNames), std::end(MonthNames));
    m_grid->setVerticalHeaderLabels(months);
    m_grid->setItemDelegate(new GraphCellDelegate(m_grid));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setMinimumSize(380, 22 * MonthsInYear + 30);
    m_grid->setToolTip(QStringLiteral("Месяц без энергий счета не имеет; пустое число рабочих дней - рабочих дней "
                                      "в месяце проекта"));

    m_industry->setObjectName(QStringLiteral("CmbOtrasl"));
    m_enterprise->setObjectName(QStringLiteral("CmbName"));
    m_basis->setObjectName(QStringLiteral("CmbBasis"));
    m_yearly->setObjectName(QStringLiteral("ChkYearly"));
    m_maxima->setObjectName(QStringLiteral("LblMaxima"));
    m_enterprise->setMinimumContentsLength(30);
    m_enterprise->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_industry->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_basis->addItem(QStringLiteral("Среднее по счетам"));
    m_basis->addItem(QStringLiteral("Месяц наибольшего потребления (Wp)"));
    for (const QString &m : MonthNames)
        m_basis->addItem(m);

    auto *form = new QFormLayout;
    const auto row = [&](const QString &caption, QWidget *w) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(w);
        form->addRow(label, w);
    };
    row(QStringLiteral("&Отрасль:"), m_industry);
    row(QStringLiteral("&Предприятие:"), m_enterprise);
    row(QStringLiteral("График по &счету:"), m_basis);
    form->addRow(m_yearly);
    form->addRow(m_maxima);

    m_months->setObjectName(QStringLiteral("GridMonths"));
    m_months->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_months->verticalHeader()->hide();
    m_months->verticalHeader()->setDefaultSectionSize(22);
    auto *monthsBox = new QGroupBox(QStringLiteral("По месяцам"), this);
    auto *monthsLayout = new QVBoxLayout(monthsBox);
    monthsLayout->addWidget(m_months);
    auto *monthsNote = new QLabel(QStringLiteral("Счета проекта, как они сохранены, и экономия на оплате "
                                                 "электроэнергии каждым вариантом за месяц, грн."),
                                  monthsBox);
    monthsNote->setWordWrap(true);
    monthsLayout->addWidget(monthsNote);

    auto *billsBox = new QGroupBox(QStringLiteral("Счета за электроэнергию"), this);
    auto *billsLayout = new QVBoxLayout(billsBox);
    billsLayout->addWidget(m_grid);

    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(monthsBox, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(billsBox);
    top->addLayout(right, 1);

    auto *ok = new QPushButton(QStringLiteral("ОК"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(dialogButtonRow(this, ok, QStringLiteral("Справка"), HelpContext));
    resize(960, 560);

    connect(m_industry, &QComboBox::currentIndexChanged, this, [this] {
        fillEnterprises();
        showMaxima();
    });
    connect(m_enterprise, &QComboBox::currentIndexChanged, this, [this] { showMaxima(); });
    connect(m_basis, &QComboBox::currentIndexChanged, this, [this] { showMaxima(); });
    connect(m_grid, &QTableWidget::itemChanged, this, [this] {
        if (m_priming)
            return;
        // A full year of bills turns the yearly option on; the user may still turn it off.
        if (billRows().size() == MonthsInYear && !m_yearly->isChecked())
            m_yearly->setChecked(true);
        showMaxima();
    });
}

void TBillsForm::prime(const std::optional<MonthlyBills> &stored, const BillMonthTable &months, int monthDay,
                       const QList<QPair<QString, QStringList>> &typicalNames, TypicalOf typicalOf)
{
    m_priming = true;
    m_names = typicalNames;
    m_typicalOf = std::move(typicalOf);
    m_monthDay = monthDay;
    m_grid->clearContents();
    for (int r = 0; r < MonthsInYear; ++r)
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    m_industry->clear();
    for (const auto &[industry, enterprises] : m_names)
        m_industry->addItem(industry);
    m_basis->setCurrentIndex(0);
    m_yearly->setChecked(false);
    if (stored) {
        for (const Bill &b : stored->bills.months) {
            m_grid->item(b.Month - 1, WpColumn)->setText(numberText(b.Wp));
            m_grid->item(b.Month - 1, WqColumn)->setText(numberText(b.Wq));
            m_grid->item(b.Month - 1, DaysColumn)->setText(numberText(b.Days));
        }
        m_industry->setCurrentIndex(m_industry->findText(stored->industry));
        fillEnterprises();
        m_enterprise->setCurrentIndex(m_enterprise->findText(stored->enterprise));
        const BillBasis &basis = stored->bills.basis;
        m_basis->setCurrentIndex(basis.kind == BillBasis::Average   ? 0
                                 : basis.kind == BillBasis::Largest ? 1
                                                                    : 1 + basis.month);
        m_yearly->setChecked(stored->bills.yearly);
    } else {
        fillEnterprises();
    }
    showMonths(months);
    m_priming = false;
    showMaxima();
    m_grid->setCurrentCell(0, WpColumn);
    m_grid->setFocus();
}

void TBillsForm::fillEnterprises()
{
    m_enterprise->clear();
    const int i = m_industry->currentIndex();
    if (i >= 0 && i < m_names.size())
        m_enterprise->addItems(m_names[i].second);
}

QList<int> TBillsForm::billRows() const
{
    QList<int> rows;
    for (int r = 0; r < MonthsInYear; ++r)
        if (!cellText(m_grid, r, WpColumn).isEmpty() || !cellText(m_grid, r, WqColumn).isEmpty() ||
            !cellText(m_grid, r, DaysColumn).isEmpty())
            rows << r;
    return rows;
}

MonthlyBills TBillsForm::request() const
{
    MonthlyBills out;
    QList<BillText> texts;
    for (int r : billRows())
        texts.append({QString::number(r + 1), cellText(m_grid, r, WpColumn), cellText(m_grid, r, WqColumn),
                      cellText(m_grid, r, DaysColumn)});
    out.bills.months = parseBills(texts, m_monthDay);
    const int basis = m_basis->currentIndex();
    out.bills.basis = basis <= 0   ? BillBasis{BillBasis::Average, 0}
                      : basis == 1 ? BillBasis{BillBasis::Largest, 0}
                                   : BillBasis{BillBasis::Month, basis - 1};
    out.bills.yearly = m_yearly->isChecked();
    out.industry = m_industry->currentText();
    out.enterprise = m_enterprise->currentText();
    if (m_typicalOf && !out.enterprise.isEmpty())
        out.typical = m_typicalOf(out.industry, out.enterprise).value_or(std::vector<LoadPeriod>());
    return out;
}

QWidget *TBillsForm::fieldWidget(int field)
{
    const QList<int> rows = billRows();
    const int n = int(rows.size());
    if (field == basisField(n))
        return m_basis;
    if (field == yearlyField(n))
        return m_yearly;
    if (field == typicalField(n))
        return m_enterprise;
    const int bill = field / BillColumns, column = field % BillColumns;
    // Column 0 is the month, which is the row itself: its problems are the energies'.
    const int gridRow = bill < n ? rows[bill] : 0;
    m_grid->setCurrentCell(gridRow, column == 0 ? WpColumn : column - 1);
    return m_grid;
}

void TBillsForm::showMaxima()
{
    if (m_priming)
        return;
    try {
        const MonthlyBills bills = request();
        if (billsProblem(bills.bills, bills.typical)) {
            m_maxima->setText(QStringLiteral("Максимумы графика: -"));
            return;
        }
        const BillsOutcome out = billsOutcome(bills);
        m_maxima->setText(QStringLiteral("Максимумы графика: Pmax = %1 кВт, Qmax = %2 кВАр")
                              .arg(fixedText(R(out.maxima.Pmax, 2), 2), fixedText(R(out.maxima.Qmax, 2), 2)));
    } catch (const InputError &) {
        m_maxima->setText(QStringLiteral("Максимумы графика: -"));
    }
}

void TBillsForm::showMonths(const BillMonthTable &table)
{
    QStringList headers{QStringLiteral("Месяц"), QStringLiteral("Wp, кВтч"), QStringLiteral("Wq, кВАрч")};
    for (const QString &v : table.variants)
        headers << QStringLiteral("Экономия, вар. %1").arg(v);
    m_months->clear();
    m_months->setColumnCount(int(headers.size()));
    m_months->setHorizontalHeaderLabels(headers);
    m_months->setRowCount(int(table.months.size()));
    for (int r = 0; r < int(table.months.size()); ++r) {
        const BillMonth &m = table.months[size_t(r)];
        m_months->setItem(r, 0, readOnly(MonthNames[m.bill.Month - 1], Qt::AlignLeft | Qt::AlignVCenter));
        m_months->setItem(r, 1, readOnly(numberText(m.bill.Wp)));
        m_months->setItem(r, 2, readOnly(numberText(m.bill.Wq)));
        for (int v = 0; v < int(m.variants.size()); ++v) {
            const std::optional<VariantTotals> &t = m.variants[size_t(v)];
            m_months->setItem(r, 3 + v, readOnly(t && t->DPayWs_m ? moneyText(*t->DPayWs_m) : QString()));
        }
    }
    m_months->resizeColumnsToContents();
}

void TBillsForm::accept()
{
    if (auto *delegate = qobject_cast<GraphCellDelegate *>(m_grid->itemDelegate()))
        delegate->commitOpenEditor();
    try {
        const MonthlyBills bills = request();
        if (refuseInput(billsProblem(bills.bills, bills.typical), [this](int field) { return fieldWidget(field); }))
            return;
    } catch (const InputError &e) {
        refuseAt(fieldWidget(e.field()), e.message());
        return;
    }
    if (m_confirm && !m_confirm())
        return;
    QDialog::accept();
}

void TBillsForm::reject()
{
    closeAsking(
        this, m_edits->modified(), [this] { accept(); }, [this] { QDialog::reject(); });
}

} // namespace korvan
