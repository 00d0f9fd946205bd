// TBillingForm: the «Тарифы» dialog.
#include "gui/project/TBillingForm.h"

#include "core/calc/Numbers.h"
#include "core/Messages.h"
#include "gui/ui/InputProblemBox.h"
#include "gui/ui/SaveQuestion.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/NumericEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvan {

namespace {

const char *const ColumnNames[] = {"T1", "T2", "TarifA", "TarifQ"};
const char *const ColumnTitles[] = {"С, ч", "До, ч", "Тариф на активную,\nгрн/кВтч",
                                    "Тариф на реактивную,\nгрн/кВАрч (пусто - проекта)"};

QString text(const std::optional<double> &v) { return v ? numberText(*v) : QString(); }

} // namespace

TBillingForm::TBillingForm(QWidget *parent)
    : QDialog(parent), m_tgLimit(new NumericEdit(NumericEdit::Decimal, this)),
      m_tgFrom(new NumericEdit(NumericEdit::Decimal, this)), m_tgTo(new NumericEdit(NumericEdit::Decimal, this)),
      m_lead(new NumericEdit(NumericEdit::Decimal, this)), m_clear(new QPushButton(QStringLiteral("Очистить"), this))
{
    setObjectName(QStringLiteral("BillingForm"));
    setWindowTitle(QStringLiteral("Тарифы."));
    m_edits = new EditWatch(this);

    auto *zones = new QGroupBox(QStringLiteral("Зоны суток (без зон - тарифы проекта на все сутки)"), this);
    auto *grid = new QGridLayout(zones);
    for (int c = 0; c < ZoneColumns; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(ColumnTitles[c]), zones), 0, c + 1, Qt::AlignBottom);
    for (int r = 0; r < ZoneRows; ++r) {
        auto *label = new QLabel(QStringLiteral("Зона &%1:").arg(r + 1), zones);
        grid->addWidget(label, r + 1, 0);
        for (int c = 0; c < ZoneColumns; ++c) {
            auto *e = new NumericEdit(NumericEdit::Decimal, zones);
            e->setObjectName(QStringLiteral("EditZone%1_%2").arg(QLatin1String(ColumnNames[c])).arg(r + 1));
            e->setFixedWidth(c < TarifA ? 60 : 90);
            e->setAlignment(Qt::AlignRight);
            grid->addWidget(e, r + 1, c + 1);
            m_zones[size_t(r)][size_t(c)] = e;
        }
        label->setBuddy(m_zones[size_t(r)][0]);
    }
    grid->addWidget(new QLabel(QStringLiteral("Зона через полночь - двумя строками с одинаковыми тарифами "
                                              "(0-7 и 23-24)."),
                               zones),
                    ZoneRows + 1, 0, 1, ZoneColumns + 1);

    m_tgLimit->setObjectName(QStringLiteral("EditTgLimit"));
    m_tgFrom->setObjectName(QStringLiteral("EditTgFrom"));
    m_tgTo->setObjectName(QStringLiteral("EditTgTo"));
    m_lead->setObjectName(QStringLiteral("EditTarifQLead"));
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_clear->setToolTip(QStringLiteral("Очистить все поля: один тариф на каждую энергию на все сутки"));
    for (NumericEdit *e : {m_tgLimit, m_tgFrom, m_tgTo, m_lead}) {
        e->setFixedWidth(e == m_tgFrom || e == m_tgTo ? 60 : 90);
        e->setAlignment(Qt::AlignRight);
    }

    auto *rules = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &label, QWidget *field, const QString &note) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        rules->addWidget(l, row, 0);
        rules->addWidget(field, row, 1);
        rules->addWidget(new QLabel(note, this), row, 2);
        ++row;
    };
    addRow(QStringLiteral("Допустимый &tg(f) (реактивная энергия до tg · Wp бесплатно):"), m_tgLimit,
           QStringLiteral("( 0 - 10; пусто - оплачивается вся )"));
    auto *hours = new QHBoxLayout;
    hours->addWidget(m_tgFrom);
    hours->addWidget(new QLabel(QStringLiteral("-"), this));
    hours->addWidget(m_tgTo);
    hours->addStretch();
    auto *hoursLabel = new QLabel(QStringLiteral("&Часы оплаты реактивной энергии, ч:"), this);
    hoursLabel->setBuddy(m_tgFrom);
    rules->addWidget(hoursLabel, row, 0);
    rules->addLayout(hours, row, 1);
    rules->addWidget(new QLabel(QStringLiteral("( вне их бесплатно; пусто - все сутки )"), this), row, 2);
    ++row;
    addRow(QStringLiteral("Тариф на &выданную в сеть реактивную энергию, грн/кВАрч:"), m_lead,
           QStringLiteral("( пусто - 0 )"));
    rules->setColumnStretch(2, 1);

    auto *ok = new QPushButton(QStringLiteral("ОК"), this);
    QHBoxLayout *buttons = dialogButtonRow(this, ok, QStringLiteral("Справка"), HelpContext);
    buttons->insertWidget(0, m_clear);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (!Messages::question(QStringLiteral("Очистить все поля? После «ОК» проект будет рассчитываться по одному "
                                               "тарифу на каждую энергию.")))
            return;
        for (const auto &line : m_zones)
            for (NumericEdit *e : line)
                e->clear();
        for (NumericEdit *e : {m_tgLimit, m_tgFrom, m_tgTo, m_lead})
            e->clear();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(zones);
    layout->addLayout(rules);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    QList<QWidget *> order;
    for (const auto &line : m_zones)
        for (NumericEdit *e : line)
            order << e;
    order << m_tgLimit << m_tgFrom << m_tgTo << m_lead << ok << findChild<QPushButton *>(QStringLiteral("btnCancel"))
          << findChild<QPushButton *>(QStringLiteral("btnHelp")) << m_clear;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    setFixedSize(sizeHint());
}

void TBillingForm::setRules(const BillingRules &rules)
{
    m_rules = rules;
    for (int r = 0; r < ZoneRows; ++r) {
        const bool given = size_t(r) < rules.zones.size();
        const BillingZone z = given ? rules.zones[size_t(r)] : BillingZone{};
        zoneField(r, T1)->setText(given ? numberText(z.T1) : QString());
        zoneField(r, T2)->setText(given ? numberText(z.T2) : QString());
        zoneField(r, TarifA)->setText(given ? numberText(z.Tarif_a) : QString());
        zoneField(r, TarifQ)->setText(given ? text(z.Tarif_q) : QString());
    }
    m_tgLimit->setText(text(rules.Tg_limit));
    m_tgFrom->setText(rules.Tg_hours ? numberText(rules.Tg_hours->T1) : QString());
    m_tgTo->setText(rules.Tg_hours ? numberText(rules.Tg_hours->T2) : QString());
    m_lead->setText(text(rules.Tarif_q_lead));
    zoneField(0, T1)->setFocus();
}

bool TBillingForm::readFields()
{
    // Each field's text as a number, or none when it is empty; false after the message.
    const auto read = [](NumericEdit *e, const QString &name, std::optional<double> &out) {
        out.reset();
        const QString t = e->text().trimmed();
        if (t.isEmpty())
            return true;
        const auto x = parseNumber(t);
        if (!x) {
            refuseAt(e, QStringLiteral("Значение поля \"%1\" должно быть числом, а не \"%2\".").arg(name, t));
            return false;
        }
        out = *x;
        return true;
    };
    BillingRules rules;
    for (int r = 0; r < ZoneRows; ++r) {
        std::array<std::optional<double>, ZoneColumns> v;
        const QString names[] = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("Tarif_a"),
                                 QStringLiteral("Tarif_q")};
        for (int c = 0; c < ZoneColumns; ++c)
            if (!read(zoneField(r, c), names[c] + QStringLiteral(" зоны %1").arg(r + 1), v[size_t(c)]))
                return false;
        if (!v[0] && !v[1] && !v[2] && !v[3])
            continue;
        for (int c = 0; c < TarifQ; ++c)
            if (!v[size_t(c)]) {
                refuseAt(zoneField(r, c), QStringLiteral("Заполните поле \"%1\" зоны %2 или очистите всю строку зоны.")
                                              .arg(names[c])
                                              .arg(r + 1));
                return false;
            }
        rules.zones.push_back({*v[0], *v[1], *v[2], v[3]});
    }
    std::optional<double> from, to;
    if (!read(m_tgLimit, QStringLiteral("Tg_limit"), rules.Tg_limit) ||
        !read(m_tgFrom, QStringLiteral("Tg_hours"), from) || !read(m_tgTo, QStringLiteral("Tg_hours"), to) ||
        !read(m_lead, QStringLiteral("Tarif_q_lead"), rules.Tarif_q_lead))
        return false;
    if (from.has_value() != to.has_value()) {
        refuseAt(from ? m_tgTo : m_tgFrom,
                 QStringLiteral("Заполните оба поля \"Tg_hours\" (начало и окончание часов) или очистите оба."));
        return false;
    }
    if (from)
        rules.Tg_hours = HourRange{*from, *to};
    m_rules = rules;
    return true;
}

QWidget *TBillingForm::fieldOf(const BillingProblem &problem) const
{
    const QString &f = problem.field;
    if (f == QLatin1String("Tg_limit"))
        return m_tgLimit;
    if (f == QLatin1String("Tg_hours"))
        return m_tgFrom;
    if (f == QLatin1String("Tarif_q_lead"))
        return m_lead;
    // The zone rows as given, in the order of the fields: empty rows were left out.
    int given = -1;
    for (int r = 0; r < ZoneRows; ++r) {
        bool filled = false;
        for (int c = 0; c < ZoneColumns; ++c)
            filled = filled || !zoneField(r, c)->text().trimmed().isEmpty();
        if (filled)
            ++given;
        if (given == std::max(problem.zone, 0)) {
            int column = T1;
            if (f.endsWith(QLatin1String(".T2")))
                column = T2;
            else if (f.endsWith(QLatin1String(".Tarif_a")))
                column = TarifA;
            else if (f.endsWith(QLatin1String(".Tarif_q")))
                column = TarifQ;
            return zoneField(r, column);
        }
    }
    return zoneField(0, T1);
}

void TBillingForm::accept()
{
    if (!readFields())
        return;
    if (const auto problem = checkBillingRules(m_rules)) {
        refuseAt(fieldOf(*problem), problem->message);
        return;
    }
    QDialog::accept();
}

void TBillingForm::reject()
{
    closeAsking(
        this, m_edits->modified(), [this] { accept(); }, [this] { QDialog::reject(); });
}

} // namespace korvan
