#include "core/reports/HourlyReport.h"

#include "core/calc/HourlySums.h"
#include "core/calc/Numbers.h"
#include "core/data/BillingTables.h"
#include "core/data/Fields.h"
#include "core/data/ProjectResults.h"
#include "core/data/TDataModule1.h"
#include "core/Messages.h"
#include "core/reports/FormulaTexts.h"
#include "core/reports/ReportContext.h"
#include "core/reports/ReportTables.h"
#include "core/reports/WordLayer.h"

#include <cmath>

namespace korvan {

namespace {

const StoredProjectCalculation &calculationOf(ReportContext &report)
{
    if (!report.calculation) {
        auto read = storedProjectCalculation(report.data.store(), report.data.tblProj0->currentKod());
        if (!read)
            throw KorvanError(QStringLiteral("Нет текущего проекта."));
        report.calculation = std::make_shared<const StoredProjectCalculation>(std::move(*read));
    }
    return *report.calculation;
}

// The current variant's place in the calculation.
size_t variantIndex(ReportContext &report)
{
    const StoredProjectCalculation &c = calculationOf(report);
    const qsizetype i = c.variantKods.indexOf(report.data.tblProj2->currentKod());
    if (i < 0)
        throw KorvanError(QStringLiteral("Вариант компенсации не найден в проекте."));
    return size_t(i);
}

QString number(double x) { return numberText(x); }
QString number(const std::optional<double> &x) { return x ? numberText(*x) : QString(); }
QString rounded(double x) { return numberText(R(x, 2)); }

// "по 1 мин" when every interval is as long, otherwise their count alone.
QString intervalsText(const std::vector<LoadPeriod> &periods)
{
    const QString count = QString::number(periods.size());
    if (periods.empty())
        return count;
    const double minutes = (periods.front().T2 - periods.front().T1) * 60;
    for (const LoadPeriod &p : periods)
        if (std::abs((p.T2 - p.T1) * 60 - minutes) > 1e-3)
            return count;
    return QStringLiteral("%1 по %2 мин").arg(count, numberText(R(minutes, 2)));
}

// The size of the hours' calculation lines: a day of them for every variant stays a few pages.
constexpr int HourLineSize = 10;

// The label that opens an hour's calculation paragraph; its number of intervals when it has not
// the usual number (the first hour of the graph's).
QString hourLabel(const HourSpan &span, size_t usual)
{
    const QString hours = clockText(span.T1) + QStringLiteral(" - ") + clockText(span.T2);
    return span.count == usual ? hours + QStringLiteral(": ")
                               : hours + QStringLiteral(" (интервалов: %1): ").arg(span.count);
}

// What the hours of a table are, and where every interval is.
void writeTableNote(ReportContext &report)
{
    const std::vector<LoadPeriod> &periods = calculationOf(report).input.periods;
    QString text = QStringLiteral("Таблица по часам: интервалов %1; энергии и оплата часа - суммы значений его "
                                  "интервалов до округления, мощности, ток и cos(f) - средние за час.")
                       .arg(intervalsText(periods));
    text += report.intervalTable.isEmpty()
                ? QStringLiteral(" Таблица интервалов с этим отчетом не записана.\r\r")
                : QStringLiteral(" Все интервалы - в приложении «Приложение: таблица интервалов», файл «%1».\r\r")
                      .arg(report.intervalTable);
    WriteWordParagraph(report.word, text, 10);
}

void appendRow(QList<QStringList> &rows, const QStringList &cells) { rows.append(cells); }

QStringList labels(const TTable &table, const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        out << table.displayLabel(table.fieldIndex(f));
    return out;
}

bool billed(ReportContext &report)
{
    return projectBilling(report.data.store(), report.data.tblProj0->currentKod()).isSet();
}

// The first factor of a product line as printed: rounded as shown when the printed numbers give
// the printed result, otherwise before rounding, which does.
QString factorText(double exact, double other, double result)
{
    const bool unrounded = R(R(exact, 2) * other, 2) != R(result, 2);
    return numberText(unrounded ? R(exact, 6) : R(exact, 2));
}

// A money line of an hour: its energy (the sum of its intervals', before rounding where the
// rounded one would not give the result) times the price.
QString moneyLine(const QString &name, double energy, double price, double pay)
{
    const QString factor = factorText(energy, price, pay);
    return QStringLiteral("%1 = %2 * %3 = %4 грн").arg(name, factor, numberText(price), rounded(pay));
}

// The sum of two printed (rounded) terms and the total of the unrounded values: said so when the
// printed terms do not give it.
QString sumText(double a, double b, double total)
{
    const QString note = R(R(a, 2) + R(b, 2), 2) == R(total, 2) ? QString() : QStringLiteral(" (слагаемые округлены)");
    return QStringLiteral("%1 + %2 = %3").arg(rounded(a), rounded(b), rounded(total)) + note;
}

QString zoneShareLine(const QString &name, double value)
{
    return QStringLiteral("%1 = %2 грн (доли оплаты по зонам суток)").arg(name, rounded(value));
}

// An hour's calculation: its label, then its formulas in one paragraph.
void writeHour(ReportContext &report, const HourSpan &span, size_t usual, const QStringList &parts)
{
    WriteWordFormula(report.word, hourLabel(span, usual) + parts.join(QStringLiteral("; ")) + QStringLiteral(".\r"),
                     HourLineSize);
}

// The hours' usual number of intervals: that of the first hour.
template <typename Hour>
size_t usualCount(const std::vector<Hour> &hours)
{
    return hours.empty() ? 0 : hours.front().span.count;
}

} // namespace

QString clockText(double hours)
{
    const auto minutes = qint64(std::nearbyint(hours * 60.0));
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString hourlyDaySumText(ReportContext &report)
{
    return QStringLiteral("сумма %1 интервалов до округления (по часам - в таблице)")
        .arg(calculationOf(report).input.periods.size());
}

void WriteHourlyLoadTable(ReportContext &report, const QString &title)
{
    const StoredProjectCalculation &c = calculationOf(report);
    const QStringList fields = {fld::T1,  fld::T2, fld::P,  fld::Q,  fld::S,     fld::I,     fld::Cosf,
                                fld::Tgf, fld::Wa, fld::Wq, fld::Ws, fld::PayWa, fld::PayWq, fld::PayWs};
    QList<QStringList> rows;
    for (const LoadHour &h : loadHours(c.input.periods, c.calculation.periods)) {
        const PeriodValues &v = h.values;
        appendRow(rows, {clockText(h.span.T1), clockText(h.span.T2), rounded(h.P), rounded(h.Q), number(v.S),
                         number(v.I), number(v.Cosf), number(v.Tgf), number(v.Wa), number(v.Wq), number(v.Ws),
                         number(v.PayWa), number(v.PayWq), number(v.PayWs)});
    }
    WriteTextTable(report, title, labels(*report.data.tblProj1, fields), rows);
    writeTableNote(report);
}

void WriteHourlyCompensatedTable(ReportContext &report, const QString &title)
{
    const StoredProjectCalculation &c = calculationOf(report);
    const size_t i = variantIndex(report);
    const QStringList fields = {fld::T1,  fld::T2,  fld::P,      fld::Q,      fld::Qku,   fld::Q1,
                                fld::S,   fld::I,   fld::Cosf,   fld::Tgf,    fld::Wakp,  fld::Wak,
                                fld::Wqk, fld::Wsk, fld::PayWak, fld::PayWqk, fld::PayWsk};
    QList<QStringList> rows;
    for (const CompensatedHour &h : compensatedHours(c.input.variants[i].periods, c.calculation.variants[i].periods)) {
        const CompensatedValues &v = h.values;
        appendRow(rows,
                  {clockText(h.span.T1), clockText(h.span.T2), rounded(h.P), rounded(h.Q), rounded(h.Qku),
                   rounded(v.Q1), number(v.S), number(v.I), number(v.Cosf), number(v.Tgf), number(v.Wakp),
                   number(v.Wak), number(v.Wqk), number(v.Wsk), number(v.PayWak), number(v.PayWqk), number(v.PayWsk)});
    }
    WriteTextTable(report, title, labels(*report.data.tblProj3, fields), rows);
    writeTableNote(report);
}

void WriteHourlyPeriodCalculations(ReportContext &report)
{
    WriteBlockHeading(report, QStringLiteral("Расчеты.\r\r"));
    const StoredProjectCalculation &c = calculationOf(report);
    const double tarifA = c.input.tariff.Tarif_a, tarifQ = c.input.tariff.Tarif_q;
    const bool byZones = billed(report);
    const std::vector<LoadHour> hours = loadHours(c.input.periods, c.calculation.periods);
    WriteWordFormula(report.word,
                     QStringLiteral("По часам (интервалов в часе: %1): Wp, Wq, Ws и оплата часа - суммы значений "
                                    "его интервалов до округления; P = Wp / t и Q = Wq / t - средние мощности за "
                                    "час длительностью t, ч; в строках оплаты энергия - до округления, где "
                                    "округленная не дает результата.\r")
                         .arg(usualCount(hours)),
                     HourLineSize);
    for (const LoadHour &h : hours) {
        const PeriodValues &v = h.values;
        const PeriodSums &e = v.exact;
        const QString t = numberText(R(h.span.T2 - h.span.T1, 6));
        const QString P = rounded(h.P), Q = rounded(h.Q);
        QStringList parts{
            QStringLiteral("Wp = %1 кВтч").arg(number(v.Wa)),
            QStringLiteral("Wq = %1 кВАрч").arg(number(v.Wq)),
            QStringLiteral("P = %1 / %2 = %3 кВт").arg(number(v.Wa), t, P),
            QStringLiteral("Q = %1 / %2 = %3 кВАр").arg(number(v.Wq), t, Q),
            QStringLiteral("S = (%1^{2} + %2^{2})^{1/2} = %3 кВА").arg(P, Q, number(v.S)),
            QStringLiteral("I = %1 / (3^{1/2} * 0,38) = %2 А").arg(number(v.S), number(v.I)),
            QStringLiteral("cos(f) = %1 / %2 = %3").arg(P, number(v.S), number(v.Cosf)),
            QStringLiteral("tg(f) = %1 / %2 = %3").arg(Q, P, number(v.Tgf)),
            QStringLiteral("Ws = %1 кВАч").arg(number(v.Ws)),
        };
        if (byZones)
            parts << zoneShareLine(QStringLiteral("$Wp"), e.PayWa) << zoneShareLine(QStringLiteral("$Wq"), e.PayWq);
        else
            parts << moneyLine(QStringLiteral("$Wp"), e.Wa, tarifA, e.PayWa)
                  << moneyLine(QStringLiteral("$Wq"), e.Wq, tarifQ, e.PayWq);
        parts << QStringLiteral("$Ws = %1 грн").arg(sumText(e.PayWa, e.PayWq, e.PayWs));
        writeHour(report, h.span, usualCount(hours), parts);
    }
    WriteWordText(report.word, QStringLiteral("\r"));
}

void WriteHourlyCompensatedCalculations(ReportContext &report)
{
    WriteBlockHeading(report, QStringLiteral("Расчеты.\r\r"));
    const StoredProjectCalculation &c = calculationOf(report);
    const size_t i = variantIndex(report);
    const double tarifA = c.input.tariff.Tarif_a, tarifQ = c.input.tariff.Tarif_q;
    const QString Pp = report.data.tblProj2->asString(fld::Pp);
    const QString Kp = report.data.tblProj2->asString(fld::Kp);
    const bool byZones = billed(report);
    const std::vector<CompensatedHour> hours =
        compensatedHours(c.input.variants[i].periods, c.calculation.variants[i].periods);
    WriteWordFormula(report.word,
                     QStringLiteral("По часам (интервалов в часе: %1): Qку и Qк - средние мощности за час "
                                    "длительностью t, ч; Wpк, Wsк и оплата часа - суммы значений его интервалов до "
                                    "округления, Wpк интервала = A - A * %2 * (I0^{2} - Iк^{2}) / I0^{2} + Wpп, где "
                                    "A - его активная энергия без компенсации, I0 и Iк - токи без компенсации и с "
                                    "ней; в строках оплаты энергия - до округления, где округленная не дает "
                                    "результата.\r")
                         .arg(usualCount(hours))
                         .arg(Kp),
                     HourLineSize);
    for (const CompensatedHour &h : hours) {
        const CompensatedValues &v = h.values;
        const CompensatedSums &e = v.exact;
        const double length = h.span.T2 - h.span.T1;
        const QString t = numberText(R(length, 6));
        const QString P = rounded(h.P), Q1 = rounded(v.Q1);
        const QString q1 = factorText(v.Q1, length, v.Wqk);
        QStringList parts{
            QStringLiteral("Qку = %1 кВАр").arg(rounded(h.Qku)),
            QStringLiteral("Qк = %1 кВАр").arg(Q1),
            QStringLiteral("Sк = (%1^{2} + %2^{2})^{1/2} = %3 кВА").arg(P, Q1, number(v.S)),
            QStringLiteral("Iк = %1 / (3^{1/2} * 0,38) = %2 А").arg(number(v.S), number(v.I)),
            QStringLiteral("cos(fк) = %1 / %2 = %3").arg(P, number(v.S), number(v.Cosf)),
            QStringLiteral("tg(fк) = %1 / %2 = %3").arg(Q1, P, number(v.Tgf)),
            QStringLiteral("Wpп = %1 × %2 × %3 = %4 кВтч").arg(Pp, rounded(h.Qku), t, number(v.Wakp)),
            QStringLiteral("Wpк = %1 кВтч").arg(number(v.Wak)),
            QStringLiteral("Wqк = %1 × %2 = %3 кВАрч").arg(q1, t, number(v.Wqk)),
            QStringLiteral("Wsк = %1 кВАч").arg(number(v.Wsk)),
        };
        if (byZones)
            parts << zoneShareLine(QStringLiteral("$Wp"), e.PayWak) << zoneShareLine(QStringLiteral("$Wq"), e.PayWqk);
        else
            parts << moneyLine(QStringLiteral("$Wp"), e.Wak, tarifA, e.PayWak)
                  << moneyLine(QStringLiteral("$Wq"), e.Wqk, tarifQ, e.PayWqk);
        parts << QStringLiteral("$Ws = %1 грн").arg(sumText(e.PayWak, e.PayWqk, e.PayWsk));
        writeHour(report, h.span, usualCount(hours), parts);
    }
    WriteWordText(report.word, QStringLiteral("\r"));
}

} // namespace korvan
