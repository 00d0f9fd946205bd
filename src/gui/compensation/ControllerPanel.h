// ControllerPanel: the «Регулятор» tab of the installation selection dialog.
#pragma once

#include "core/calc/Controller.h"
#include "core/InputProblem.h"

#include <QWidget>

#include <optional>

class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;

namespace korvan {

class NumericEdit;
class Store;
struct VariantController;

// The power-factor controller of the variant: its settings (an empty field is the default the
// field shows), the steps with their closings and the contactors' life, and the steps' power over
// the day beside the mode's. «Рассчитать» runs the controller of the variant being edited with the
// settings as typed; the dialog's OK stores them with the variant.
class ControllerPanel : public QWidget {
    Q_OBJECT
public:
    explicit ControllerPanel(Store &store, QWidget *parent = nullptr);

    // The variant being edited, with its stored settings; 0 for a variant being added, which has
    // no periods to run the controller over yet.
    void setVariant(qint64 variantKod);
    // The settings as typed, or the field (VariantParams::Controller + n) whose text is no number.
    std::optional<InputProblem> settings(ControllerSettings &out) const;
    QWidget *field(int n) const;

    QPushButton *runButton() const { return m_run; }
    QTableWidget *stepsGrid() const { return m_steps; }
    QChartView *chartView() const { return m_chart; }
    QLabel *summary() const { return m_summary; }

public slots:
    void run();

private:
    void showResult(const VariantController &vc);
    void clearResult(const QString &text);
    void updateThreshold();

    Store &m_store;
    qint64 m_variant = 0;
    // Of the variant's last run: the installation's voltage and its smallest step, for the
    // threshold shown beside the fields.
    double m_unom = DefaultUnom;
    std::optional<double> m_smallestStep;
    QList<NumericEdit *> m_fields;
    QLabel *m_threshold;
    QPushButton *m_run;
    QTableWidget *m_steps;
    QChartView *m_chart;
    QLabel *m_summary;
};

} // namespace korvan
