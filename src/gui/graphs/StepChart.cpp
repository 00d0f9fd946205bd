#include "gui/graphs/StepChart.h"

#include "core/calc/Numbers.h"
#include "core/graphs/PeriodTimeText.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace korvan {

StepChart::StepChart(QWidget *parent) : QChartView(new QChart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->setBackgroundBrush(Qt::white);
    // Numbers on the axes with a decimal comma, as everywhere in the program.
    chart()->setLocale(QLocale(QLocale::Russian, QLocale::Ukraine));
    chart()->setLocalizeNumbers(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    setMinimumHeight(200);
}

void StepChart::clear(const QString &title, const QString &valueTitle) { draw({}, false, false, title, valueTitle); }

int StepChart::seriesCount() const { return int(chart()->series().size()); }

void StepChart::draw(const QList<LoadPeriod> &periods, bool showP, bool showQ, const QString &title,
                     const QString &valueTitle)
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes())
        c->removeAxis(axis);
    c->setTitle(title);

    auto *hours = new QCategoryAxis;
    hours->setTitleText(QStringLiteral("Т, час"));
    hours->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto *values = new QValueAxis;
    values->setTitleText(valueTitle);
    // With localised numbers the label format needs an explicit precision, or no label is drawn.
    values->setLabelFormat(QStringLiteral("%.6g"));
    c->addAxis(hours, Qt::AlignBottom);
    c->addAxis(values, Qt::AlignLeft);

    double maxValue = 0, minT = 0, maxT = 24;
    if (!periods.isEmpty()) {
        minT = periods.first().T1;
        maxT = periods.last().T2;
    }
    const auto add = [&](bool show, const QString &name, const QColor &colour, auto value) {
        if (!show || periods.isEmpty())
            return;
        auto *series = new QLineSeries;
        series->setName(name);
        series->setPen(QPen(colour, 3));
        for (const LoadPeriod &p : periods) {
            series->append(p.T1, value(p));
            series->append(p.T2, value(p));
            maxValue = std::max(maxValue, value(p));
        }
        c->addSeries(series);
        series->attachAxis(hours);
        series->attachAxis(values);
    };
    add(showP, QStringLiteral("P = f(T)"), QColor(0x1f, 0x5f, 0xbf), [](const LoadPeriod &p) { return p.P; });
    add(showQ, QStringLiteral("Q = f(T)"), QColor(0xd0, 0x54, 0x2c), [](const LoadPeriod &p) { return p.Q; });

    QList<double> ticks;
    for (const LoadPeriod &p : periods) {
        ticks << p.T1;
        ticks << p.T2;
    }
    // An empty chart still shows the hours of a day.
    if (ticks.isEmpty())
        for (int h = 0; h <= 24; h += 2)
            ticks << h;
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    // Long graphs get fewer labels, so the hours stay readable; each reads as the grids show
    // times (23:59 in a graph of minutes), never cut.
    const bool minutes = periodTimesInMinutes(ticks);
    constexpr int MostLabels = 7;
    // A short graph labels each of its times; a long one whole hours a few apart where it has
    // them (0, 4, 8, ...), else every n-th time.
    QList<double> labelled = ticks;
    for (const double step : {1.0, 2.0, 3.0, 4.0, 6.0, 12.0}) {
        if (labelled.size() <= MostLabels)
            break;
        labelled.clear();
        for (const double t : std::as_const(ticks))
            if (std::fabs(t / step - std::nearbyint(t / step)) < 1e-9)
                labelled << t;
    }
    if (labelled.size() < 2) {
        labelled.clear();
        const int every = int(ticks.size() + MostLabels - 1) / MostLabels;
        for (int i = 0; i < ticks.size(); i += every)
            labelled << ticks[i];
    }
    // Whole hours read as hours, short enough for a narrow chart.
    const bool wholeHours =
        std::all_of(labelled.begin(), labelled.end(), [](double t) { return std::fabs(t - std::nearbyint(t)) < 1e-9; });
    for (const double t : std::as_const(labelled))
        hours->append(wholeHours ? numberText(t) : periodTimeText(t, minutes), t);
    hours->setRange(minT, maxT);
    values->setRange(0, maxValue > 0 ? maxValue * 1.05 : 1);
    values->applyNiceNumbers();
}

} // namespace korvan
