#include "gui/compensation/ControllerPanel.h"

#include "core/calc/Numbers.h"
#include "core/compensation/ControllerCommands.h"
#include "core/compensation/VariantCommands.h"
#include "core/data/ControllerTables.h"
#include "core/Messages.h"
#include "gui/ui/CommandGuard.h"
#include "gui/widgets/NumericEdit.h"

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace korvan {

namespace {

struct FieldText {
    const char *name;
    const char *label;
    NumericEdit::Kind kind;
};
// In the order of ControllerFields.
const FieldText Fields[] = {
    {"EditCosTarget", "Целевой cos(f):", NumericEdit::Decimal},
    {"EditBand", "Порог Band, квар:", NumericEdit::Decimal},
    {"EditCk", "или C/k, А:", NumericEdit::Decimal},
    {"EditCT", "Трансформатор тока, А (первичный ток):", NumericEdit::Decimal},
    {"EditDelay", "Задержка переключения, с:", NumericEdit::Decimal},
    {"EditReclose", "Время разряда (повторное включение не раньше), с:", NumericEdit::Decimal},
    {"EditLife", "Ресурс контактора, коммутаций:", NumericEdit::Whole},
};

const char *const HelpText =
    "C/k - порог срабатывания регулятора: ток на стороне 5 А трансформатора тока, при котором "
    "недостающая (или избыточная) реактивная мощность равна порогу; в квар Band = C/k · (CT / 5) · √3 · Uном / "
    "1000. Обычно его берут около 0,65 мощности наименьшей ступени: меньший порог заставляет регулятор "
    "переключаться туда и обратно, больший оставляет cos(f) ниже цели. Задержку выбирают не меньше 40 с "
    "(требование изготовителей): она не дает гоняться за кратковременными бросками нагрузки, а большая "
    "задержка оставляет графики с частыми изменениями без компенсации. Время разряда - сколько ступень "
    "должна быть отключена, прежде чем ее включат снова (разряд конденсаторов через разрядные резисторы: "
    "60 с, без быстрых разрядников до 300 с). Пустое поле - значение по умолчанию, оно показано в поле серым.";

QString money(double x) { return fixedText(R(x, 2), 2); }

} // namespace

ControllerPanel::ControllerPanel(Store &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("ControllerPanel"));
    auto *note = new QLabel(QStringLiteral("Работа конденсаторной установки под управлением регулятора реактивной "
                                           "мощности, смоделированная по суточному графику. Моделирование важнее "
                                           "всего для измеренных минутных графиков: на часовом графике регулятор "
                                           "приходит к результату режима подбора с опозданием на задержки."),
                            this);
    note->setObjectName(QStringLiteral("lblControllerNote"));
    note->setWordWrap(true);

    auto *form = new QGridLayout;
    int row = 0;
    for (const FieldText &f : Fields) {
        auto *edit = new NumericEdit(f.kind, this);
        edit->setObjectName(QLatin1String(f.name));
        edit->setFixedWidth(90);
        edit->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(QString::fromUtf8(f.label), this);
        label->setBuddy(edit);
        form->addWidget(label, row, 0);
        form->addWidget(edit, row, 1);
        ++row;
        m_fields << edit;
        connect(edit, &QLineEdit::textChanged, this, &ControllerPanel::updateThreshold);
    }
    m_threshold = new QLabel(this);
    m_threshold->setObjectName(QStringLiteral("lblThreshold"));
    m_threshold->setWordWrap(true);
    form->addWidget(m_threshold, row++, 0, 1, 2);
    m_run = new QPushButton(QStringLiteral("Рассчитать"), this);
    m_run->setObjectName(QStringLiteral("btnControllerRun"));
    m_run->setAutoDefault(false);
    connect(m_run, &QPushButton::clicked, this, &ControllerPanel::run);
    form->addWidget(m_run, row++, 0, 1, 1, Qt::AlignLeft);
    auto *help = new QLabel(QString::fromUtf8(HelpText), this);
    help->setObjectName(QStringLiteral("lblControllerHelp"));
    help->setWordWrap(true);

    m_steps = new QTableWidget(0, 4, this);
    m_steps->setObjectName(QStringLiteral("StepsGrid"));
    m_steps->setHorizontalHeaderLabels({QStringLiteral("Ступень"), QStringLiteral("Qступ, квар"),
                                        QStringLiteral("Включений в сутки"), QStringLiteral("Включений в год")});
    m_steps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_steps->verticalHeader()->hide();
    m_steps->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblControllerSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_chart = new QChartView(new QChart, this);
    m_chart->setObjectName(QStringLiteral("ControllerChart"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->chart()->setBackgroundBrush(Qt::white);
    m_chart->chart()->setLocale(QLocale(QLocale::Russian, QLocale::Ukraine));
    m_chart->chart()->setLocalizeNumbers(true);
    m_chart->chart()->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMinimumHeight(220);

    auto *upper = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(help);
    left->addStretch();
    upper->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_steps, 1);
    right->addWidget(m_summary);
    upper->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(upper, 1);
    layout->addWidget(m_chart, 1);
    clearResult(QString());
}

QWidget *ControllerPanel::field(int n) const
{
    const int i = n - VariantParams::Controller;
    return i >= 0 && i < m_fields.size() ? m_fields[i] : nullptr;
}

std::optional<InputProblem> ControllerPanel::settings(ControllerSettings &out) const
{
    out = {};
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString text = m_fields[i]->text().trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<double> x = parseNumber(text);
        if (!x)
            return InputProblem{VariantParams::Controller + i,
                                QStringLiteral("Значение поля \"%1\" должно быть числом, а не \"%2\".")
                                    .arg(QLatin1String(ControllerFieldNames[i]), text)};
        out.*ControllerFields[i] = x;
    }
    return std::nullopt;
}

void ControllerPanel::setVariant(qint64 variantKod)
{
    m_variant = variantKod;
    m_smallestStep.reset();
    m_unom = DefaultUnom;
    ControllerSettings stored;
    runGuarded([&] {
        if (variantKod != 0)
            stored = variantController(m_store, variantKod);
    });
    for (int i = 0; i < m_fields.size(); ++i) {
        const std::optional<double> &v = stored.*ControllerFields[i];
        m_fields[i]->setText(v ? numberText(*v) : QString());
    }
    m_run->setEnabled(variantKod != 0);
    if (variantKod == 0) {
        clearResult(QStringLiteral("Работа регулятора моделируется для сохраненного варианта: заданные параметры "
                                   "сохранятся с ним, результат можно будет рассчитать при его редактировании."));
        updateThreshold();
        return;
    }
    run();
}

void ControllerPanel::run()
{
    if (m_variant == 0)
        return;
    ControllerSettings s;
    if (const auto problem = settings(s)) {
        Messages::error(problem->message);
        if (QWidget *f = field(problem->field))
            f->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Refused settings leave the last result in view, with the message naming the field.
    runGuarded([&] {
        const VariantController vc = runVariantController(m_store, m_variant, s);
        m_unom = vc.Unom;
        if (!vc.input.steps.empty())
            m_smallestStep = *std::min_element(vc.input.steps.begin(), vc.input.steps.end());
        showResult(vc);
    });
    updateThreshold();
}

void ControllerPanel::updateThreshold()
{
    // Each field's default, and the threshold both ways: in kVAr and as C/k for the transformer.
    ControllerSettings s;
    settings(s);
    std::vector<double> steps;
    if (m_smallestStep)
        steps.push_back(*m_smallestStep);
    const ControllerParams p = controllerParams(s, std::nullopt, steps, m_unom);
    m_fields[0]->setPlaceholderText(QStringLiteral("Cosf_min / 0,95"));
    m_fields[1]->setPlaceholderText(m_smallestStep ? numberText(R(DefaultBandShare * *m_smallestStep, 3))
                                                   : QStringLiteral("0,65 Qмин"));
    m_fields[4]->setPlaceholderText(numberText(DefaultDelay));
    m_fields[5]->setPlaceholderText(numberText(DefaultReclose));
    m_fields[6]->setPlaceholderText(numberText(DefaultLife));
    QString text = QStringLiteral("Порог: %1 квар").arg(p.Band > 0 ? numberText(R(p.Band, 3)) : QStringLiteral("-"));
    if (p.Ck && p.CT)
        text += QStringLiteral(" = C/k %1 А при трансформаторе тока %2/5 А")
                    .arg(numberText(R(*p.Ck, 3)), numberText(*p.CT));
    text += QStringLiteral(" (Uном %1 В).").arg(numberText(m_unom));
    m_threshold->setText(text);
}

void ControllerPanel::clearResult(const QString &text)
{
    m_steps->setRowCount(0);
    m_summary->setText(text);
    m_chart->chart()->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->chart()->axes())
        m_chart->chart()->removeAxis(axis);
    m_chart->chart()->setTitle(QStringLiteral("Ступени регулятора за сутки"));
}

void ControllerPanel::showResult(const VariantController &vc)
{
    const ControllerResult &r = vc.result;
    m_steps->setRowCount(int(r.steps.size()));
    for (int i = 0; i < int(r.steps.size()); ++i) {
        const ControllerStepResult &s = r.steps[size_t(i)];
        const QStringList cells{QString::number(s.Step), numberText(s.Qstup), QString::number(s.Closings_day),
                                numberText(s.Closings_year)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_steps->setItem(i, c, item);
        }
    }
    QStringList lines;
    lines << (r.Life_years ? QStringLiteral("Ресурс контактора самой загруженной ступени (%1 включений в сутки) "
                                            "исчерпается через %2 лет.")
                                 .arg(r.busiestClosings())
                                 .arg(fixedText(R(*r.Life_years, 1), 1))
                           : QStringLiteral("Ступени не переключаются: ресурс контакторов не расходуется."));
    if (vc.input.Qfix > 0)
        lines << QStringLiteral("Постоянно включено Qfix %1 квар - не переключается.").arg(numberText(vc.input.Qfix));
    lines << QStringLiteral("Реактивная энергия за сутки: потреблено %1 квар·ч, выдано в сеть %2 квар·ч.")
                 .arg(fixedText(R(r.Wq, 2), 2), fixedText(R(r.Wq_lead, 2), 2));
    lines << QStringLiteral("Оплата за сутки: с регулятором %1 грн, по режиму подбора %2 грн; за год с регулятором "
                            "на %3 грн больше (меньше, если число отрицательное).")
                 .arg(money(r.Payment), money(r.Payment_mode), money(-r.Saving_diff_year));
    if (r.Below_target_share)
        lines << QStringLiteral("cos(f) ниже %1 - %2 % рабочего времени.")
                     .arg(numberText(r.params.Cos_target), fixedText(R(*r.Below_target_share * 100, 1), 1));
    m_summary->setText(lines.join(QLatin1Char('\n')));

    QChart *chart = m_chart->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    chart->setTitle(QStringLiteral("Ступени регулятора за сутки"));
    auto *hours = new QValueAxis;
    hours->setRange(0, 24);
    hours->setTickCount(13);
    hours->setLabelFormat(QStringLiteral("%.0f"));
    hours->setTitleText(QStringLiteral("Т, час"));
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.6g"));
    values->setTitleText(QStringLiteral("Q, квар"));
    chart->addAxis(hours, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    double top = 0;
    auto *controller = new QLineSeries;
    controller->setName(QStringLiteral("Qc регулятора"));
    controller->setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    double last = r.timeline.empty() ? 0.0 : r.timeline.front().Qc;
    for (const ControllerMoment &m : r.timeline) {
        controller->append(m.t, last);
        controller->append(m.t, m.Qc);
        last = m.Qc;
        top = std::max(top, m.Qc);
    }
    controller->append(24, last);
    auto *mode = new QLineSeries;
    mode->setName(QStringLiteral("Qку - Qfix по режиму подбора"));
    mode->setPen(QPen(QColor(0xd0, 0x54, 0x2c), 2, Qt::DashLine));
    for (const CompensatedInput &p : vc.input.periods) {
        const double q = p.Qku - vc.input.Qfix;
        mode->append(p.T1, q);
        mode->append(p.T2, q);
        top = std::max(top, q);
    }
    for (QLineSeries *s : {mode, controller}) {
        chart->addSeries(s);
        s->attachAxis(hours);
        s->attachAxis(values);
    }
    values->setRange(0, top > 0 ? top * 1.1 : 1);
}

} // namespace korvan
