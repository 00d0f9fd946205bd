// TSupplyForm: the «Питание и гармоники» dialog.
#include "gui/project/TSupplyForm.h"

#include "core/Messages.h"
#include "gui/ui/InputProblemBox.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/NumericEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvan {

TSupplyForm::TSupplyForm(QWidget *parent)
    : QDialog(parent), m_str(new NumericEdit(NumericEdit::Decimal, this)),
      m_uk(new NumericEdit(NumericEdit::Decimal, this)), m_sscNet(new NumericEdit(NumericEdit::Decimal, this)),
      m_harmonics(new QLineEdit(this)), m_p0(new NumericEdit(NumericEdit::Decimal, this)),
      m_pk(new NumericEdit(NumericEdit::Decimal, this)), m_i0(new NumericEdit(NumericEdit::Decimal, this)),
      m_metering(new QComboBox(this)), m_clear(new QPushButton(QStringLiteral("Очистить"), this))
{
    setObjectName(QStringLiteral("SupplyForm"));
    setWindowTitle(QStringLiteral("Питание и гармоники."));

    m_str->setObjectName(QStringLiteral("EditStr"));
    m_uk->setObjectName(QStringLiteral("EditUk"));
    m_sscNet->setObjectName(QStringLiteral("EditSscNet"));
    m_harmonics->setObjectName(QStringLiteral("EditHarmonics"));
    m_p0->setObjectName(QStringLiteral("EditP0"));
    m_pk->setObjectName(QStringLiteral("EditPk"));
    m_i0->setObjectName(QStringLiteral("EditI0"));
    m_metering->setObjectName(QStringLiteral("cbMetering"));
    m_metering->addItems(
        {QStringLiteral("на стороне низкого напряжения (lv)"), QStringLiteral("на стороне высокого напряжения (hv)")});
    // Whole numbers and their separators only.
    m_harmonics->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,; ]*")), m_harmonics));
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_clear->setToolTip(QStringLiteral("Удалить данные питания проекта: проверка резонанса не выполняется"));
    for (NumericEdit *e : {m_str, m_uk, m_sscNet, m_p0, m_pk, m_i0}) {
        e->setFixedWidth(90);
        e->setAlignment(Qt::AlignRight);
    }
    m_harmonics->setFixedWidth(160);

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *field, const QString &note = {}) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        if (!note.isEmpty())
            grid->addWidget(new QLabel(note, this), row, 2);
        ++row;
    };
    addRow(QStringLiteral("Номинальная мощность трансформатора Sт, кВА:"), m_str);
    addRow(QStringLiteral("Напряжение короткого замыкания трансформатора uк, %:"), m_uk, QStringLiteral("( до 20 )"));
    addRow(QStringLiteral("Мощность короткого замыкания сети Sкз, МВА:"), m_sscNet,
           QStringLiteral("( пусто - бесконечно мощная сеть )"));
    addRow(QStringLiteral("Порядки гармоник нагрузки:"), m_harmonics, QStringLiteral("( от 2 до 50, через запятую )"));
    addRow(QStringLiteral("Потери холостого хода P0, кВт:"), m_p0,
           QStringLiteral("( пусто - без потерь трансформатора )"));
    addRow(QStringLiteral("Потери короткого замыкания Pк, кВт:"), m_pk, QStringLiteral("( до 5 % от Sт )"));
    addRow(QStringLiteral("Ток холостого хода I0, %:"), m_i0, QStringLiteral("( до 10 )"));
    addRow(QStringLiteral("Учет электроэнергии:"), m_metering);
    grid->setColumnStretch(2, 1);

    auto *ok = new QPushButton(QStringLiteral("ОК"), this);
    QHBoxLayout *buttons = dialogButtonRow(this, ok, QStringLiteral("Справка"), HelpContext);
    buttons->insertWidget(0, m_clear);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (Messages::question(
                QStringLiteral("Удалить данные питания проекта? Проверка резонанса выполняться не будет.")))
            done(Clear);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    QWidget *order[] = {m_str,
                        m_uk,
                        m_sscNet,
                        m_harmonics,
                        m_p0,
                        m_pk,
                        m_i0,
                        m_metering,
                        ok,
                        findChild<QPushButton *>(QStringLiteral("btnCancel")),
                        findChild<QPushButton *>(QStringLiteral("btnHelp")),
                        m_clear};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    setFixedSize(sizeHint());
}

void TSupplyForm::setInput(const SupplyInput &input, bool hasSupply)
{
    m_str->setText(input.str);
    m_uk->setText(input.uk);
    m_sscNet->setText(input.sscNet);
    m_harmonics->setText(input.harmonics);
    m_p0->setText(input.p0);
    m_pk->setText(input.pk);
    m_i0->setText(input.i0);
    m_metering->setCurrentIndex(meteringOfWord(input.metering) == Metering::Hv ? 1 : 0);
    m_clear->setEnabled(hasSupply);
    m_str->setFocus();
    m_str->selectAll();
}

SupplyInput TSupplyForm::input() const
{
    SupplyInput in;
    in.str = m_str->text();
    in.uk = m_uk->text();
    in.sscNet = m_sscNet->text();
    in.harmonics = m_harmonics->text();
    in.p0 = m_p0->text();
    in.pk = m_pk->text();
    in.i0 = m_i0->text();
    // The low-voltage side is the default: it alone does not make transformer data.
    if (m_metering->currentIndex() == 1)
        in.metering = QStringLiteral("hv");
    else if (in.hasTransformer())
        in.metering = QStringLiteral("lv");
    return in;
}

QWidget *TSupplyForm::fieldWidget(int field) const
{
    switch (field) {
    case SupplyInput::Str:
        return m_str;
    case SupplyInput::Uk:
        return m_uk;
    case SupplyInput::SscNet:
        return m_sscNet;
    case SupplyInput::Harmonics:
        return m_harmonics;
    case SupplyInput::P0:
        return m_p0;
    case SupplyInput::Pk:
        return m_pk;
    case SupplyInput::I0:
        return m_i0;
    case SupplyInput::Metering:
        return m_metering;
    default:
        return nullptr;
    }
}

void TSupplyForm::accept()
{
    if (refuseInput(checkSupplyInput(input()), [this](int field) { return fieldWidget(field); }))
        return;
    QDialog::accept();
}

} // namespace korvan
