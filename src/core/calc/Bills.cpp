#include "core/calc/Bills.h"

#include "core/calc/Limits.h"
#include "core/calc/Numbers.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace korvan {

namespace {

enum Column { MonthColumn, WpColumn, WqColumn, DaysColumn };

const char *const ColumnNames[BillColumns] = {"Month", "Wp", "Wq", "Days"};

InputProblem cellProblem(int row, int column, const QString &text)
{
    return {row * BillColumns + column,
            QStringLiteral("Счёт %1, поле «%2»: %3").arg(row + 1).arg(QLatin1String(ColumnNames[column]), text)};
}

bool isWhole(double v) { return std::isfinite(v) && v == std::floor(v); }

// The checks of one bill's values, with the months of the rows before it.
std::optional<InputProblem> billProblem(const std::vector<Bill> &bills, size_t row)
{
    const Bill &b = bills[row];
    const int r = int(row);
    if (b.Month < 1 || b.Month > MonthsInYear)
        return cellProblem(r, MonthColumn, QStringLiteral("месяц должен быть целым числом от 1 до 12."));
    for (size_t before = 0; before < row; ++before)
        if (bills[before].Month == b.Month)
            return cellProblem(r, MonthColumn,
                               QStringLiteral("месяц %1 уже указан в счёте %2.").arg(b.Month).arg(before + 1));
    if (!std::isfinite(b.Wp) || b.Wp < 0)
        return cellProblem(r, WpColumn, QStringLiteral("активная энергия должна быть числом не меньше 0."));
    if (!std::isfinite(b.Wq) || b.Wq < 0)
        return cellProblem(r, WqColumn, QStringLiteral("реактивная энергия должна быть числом не меньше 0."));
    if (!isWhole(b.Days) || b.Days < 1 || b.Days > 31)
        return cellProblem(r, DaysColumn, QStringLiteral("число рабочих дней должно быть целым от 1 до 31."));
    return std::nullopt;
}

} // namespace

int basisField(int rows) { return rows * BillColumns; }
int yearlyField(int rows) { return rows * BillColumns + 1; }
int typicalField(int rows) { return rows * BillColumns + 2; }

std::vector<Bill> parseBills(const QList<BillText> &rows, int monthDay)
{
    std::vector<Bill> bills;
    for (int r = 0; r < rows.size(); ++r) {
        const QString texts[BillColumns] = {rows[r].Month.trimmed(), rows[r].Wp.trimmed(), rows[r].Wq.trimmed(),
                                            rows[r].Days.trimmed()};
        double values[BillColumns] = {0, 0, 0, double(monthDay)};
        for (int c = 0; c < BillColumns; ++c) {
            if (texts[c].isEmpty()) {
                if (c == DaysColumn)
                    continue;
                throwIf(cellProblem(r, c, QStringLiteral("заполнение обязательно.")));
            }
            const std::optional<double> v = parseNumber(texts[c]);
            if (!v || !std::isfinite(*v))
                throwIf(cellProblem(r, c, QStringLiteral("ошибочное значение для числового параметра.")));
            values[c] = *v;
        }
        if (!isWhole(values[MonthColumn]) || values[MonthColumn] < 1 || values[MonthColumn] > MonthsInYear)
            throwIf(cellProblem(r, MonthColumn, QStringLiteral("месяц должен быть целым числом от 1 до 12.")));
        bills.push_back({int(values[MonthColumn]), values[WpColumn], values[WqColumn], values[DaysColumn]});
        throwIf(billProblem(bills, bills.size() - 1));
    }
    return bills;
}

std::optional<BillBasis> parseBasis(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("average"))
        return BillBasis{BillBasis::Average, 0};
    if (t == QLatin1String("max"))
        return BillBasis{BillBasis::Largest, 0};
    bool ok = false;
    const int month = t.toInt(&ok);
    if (ok && month >= 1 && month <= MonthsInYear)
        return BillBasis{BillBasis::Month, month};
    return std::nullopt;
}

QString basisText(const BillBasis &basis)
{
    switch (basis.kind) {
    case BillBasis::Average:
        return QStringLiteral("average");
    case BillBasis::Largest:
        return QStringLiteral("max");
    case BillBasis::Month:
        break;
    }
    return QString::number(basis.month);
}

double typicalDailyShare(const std::vector<LoadPeriod> &typical, bool active)
{
    double sum = 0;
    for (const LoadPeriod &p : typical)
        sum += (active ? p.P : p.Q) * (p.T2 - p.T1);
    return sum / 100;
}

std::optional<InputProblem> billsProblem(const BillsInput &in, const std::vector<LoadPeriod> &typical)
{
    const int rows = int(in.months.size());
    if (rows == 0)
        return InputProblem{0, QStringLiteral("Укажите хотя бы один счёт за электроэнергию.")};
    if (rows > MonthsInYear)
        return InputProblem{basisField(MonthsInYear),
                            QStringLiteral("Счетов за электроэнергию не может быть больше 12 (указано %1).").arg(rows)};
    for (size_t r = 0; r < in.months.size(); ++r)
        if (auto problem = billProblem(in.months, r))
            return problem;
    if (in.yearly && rows < MonthsInYear)
        return InputProblem{yearlyField(rows),
                            QStringLiteral("Поле «Yearly»: годовые итоги по счетам требуют счетов за все 12 месяцев "
                                           "(указано %1).")
                                .arg(rows)};
    if (in.basis.kind == BillBasis::Month &&
        std::none_of(in.months.begin(), in.months.end(), [&](const Bill &b) { return b.Month == in.basis.month; }))
        return InputProblem{basisField(rows),
                            QStringLiteral("Поле «Basis»: за месяц %1 нет счёта.").arg(in.basis.month)};
    if (typical.empty())
        return InputProblem{typicalField(rows), QStringLiteral("Типовой суточный график не выбран или пуст.")};
    const bool noActive = !(typicalDailyShare(typical, true) > 0);
    const bool noReactive = !(typicalDailyShare(typical, false) > 0);
    for (int r = 0; r < rows; ++r) {
        if (noActive && in.months[size_t(r)].Wp > 0)
            return cellProblem(r, WpColumn,
                               QStringLiteral("активная энергия больше 0, а в типовом суточном графике нет "
                                              "активной нагрузки."));
        if (noReactive && in.months[size_t(r)].Wq > 0)
            return cellProblem(r, WqColumn,
                               QStringLiteral("реактивная энергия больше 0, а в типовом суточном графике нет "
                                              "реактивной нагрузки."));
    }
    // Twelve zero bills would make a graph of zeros: nothing to compensate, every result empty.
    if (std::all_of(in.months.begin(), in.months.end(), [](const Bill &b) { return b.Wp == 0 && b.Wq == 0; }))
        return cellProblem(0, WpColumn,
                           QStringLiteral("во всех счетах активная и реактивная энергия равны 0: по ним нельзя "
                                          "построить суточный график нагрузки."));
    // The graph each bill makes holds the limits of a graph given period by period.
    for (int r = 0; r < rows; ++r) {
        const Bill &bill = in.months[size_t(r)];
        const BillMaxima m = billMaxima(bill, typical);
        for (const auto &[column, power, energy, unit] :
             {std::tuple{WpColumn, m.Pmax, bill.Wp, "кВт"}, std::tuple{WqColumn, m.Qmax, bill.Wq, "кВАр"}})
            if (!(power <= MaxPower))
                return cellProblem(
                    r, column,
                    QStringLiteral("энергия %1 дает в суточном графике мощность %2 %3, больше "
                                   "допустимой %4.")
                        .arg(numberText(energy), numberText(power), QString::fromUtf8(unit), numberText(MaxPower)));
    }
    return std::nullopt;
}

Bill basisBill(const BillsInput &in)
{
    if (in.months.empty())
        return {};
    switch (in.basis.kind) {
    case BillBasis::Month:
        for (const Bill &b : in.months)
            if (b.Month == in.basis.month)
                return b;
        return in.months.front();
    case BillBasis::Largest:
        return *std::max_element(in.months.begin(), in.months.end(),
                                 [](const Bill &a, const Bill &b) { return a.Wp < b.Wp; });
    case BillBasis::Average:
        break;
    }
    Bill mean;
    mean.Month = 0;
    for (const Bill &b : in.months) {
        mean.Wp += b.Wp;
        mean.Wq += b.Wq;
        mean.Days += b.Days;
    }
    const double n = double(in.months.size());
    mean.Wp /= n;
    mean.Wq /= n;
    mean.Days /= n;
    return mean;
}

BillMaxima billMaxima(const Bill &bill, const std::vector<LoadPeriod> &typical)
{
    const auto maximum = [&](double energy, bool active) {
        if (energy == 0)
            return 0.0;
        return energy / (bill.Days * typicalDailyShare(typical, active));
    };
    return {maximum(bill.Wp, true), maximum(bill.Wq, false)};
}

std::vector<LoadPeriod> scaleTypicalGraph(const std::vector<LoadPeriod> &typical, double pmax, double qmax)
{
    std::vector<LoadPeriod> out = typical;
    for (LoadPeriod &period : out) {
        period.P = std::nearbyint(pmax * period.P / 100);
        period.Q = std::nearbyint(qmax * period.Q / 100);
    }
    return out;
}

std::vector<LoadPeriod> billGraph(const Bill &bill, const std::vector<LoadPeriod> &typical)
{
    const BillMaxima m = billMaxima(bill, typical);
    return scaleTypicalGraph(typical, m.Pmax, m.Qmax);
}

} // namespace korvan
