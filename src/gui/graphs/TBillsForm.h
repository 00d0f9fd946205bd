// TBillsForm: the «Суточный график по счетам» dialog.
#pragma once

#include "core/data/ProjectResults.h"
#include "core/graphs/BillCommands.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace korvan {

class EditWatch;

// "Суточный график по счетам.": the monthly bills of the current project (one row per month; a
// month without energies has no bill), the typical graph they scale (industry and enterprise of
// the catalogue), the bill the project's graph is made from and whether the year is the sum of
// the twelve months. It shows the maxima the basis bill gives the typical graph and, for the bills
// the project holds, the table of the months with each variant's saving. OK checks everything and
// keeps the dialog open on the first refused field; the caller applies request() after OK.
class TBillsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 36;

    // The typical graph of an enterprise in the catalogue; nothing when there is none.
    using TypicalOf = std::function<std::optional<std::vector<LoadPeriod>>(const QString &, const QString &)>;

    explicit TBillsForm(QWidget *parent = nullptr);

    void prime(const std::optional<MonthlyBills> &stored, const BillMonthTable &months, int monthDay,
               const QList<QPair<QString, QStringList>> &typicalNames, TypicalOf typicalOf);

    // The bills as typed; refused input throws InputError with the field of billsProblem's numbering.
    MonthlyBills request() const;
    QWidget *fieldWidget(int field);

    // Asked last by OK, once the bills passed their checks (whether the project's own graph may
    // go): false keeps the dialog open with what was typed.
    void setConfirm(std::function<bool()> confirm) { m_confirm = std::move(confirm); }

    QTableWidget *billsGrid() const { return m_grid; }
    QTableWidget *monthsGrid() const { return m_months; }
    QLabel *maximaLabel() const { return m_maxima; }

public slots:
    void accept() override;
    // Esc, «Отмена» and the title bar: with changes, «Сохранить изменения?» first.
    void reject() override;

private:
    void fillEnterprises();
    void showMaxima();
    void showMonths(const BillMonthTable &months);
    // The grid rows that hold a bill, in their order.
    QList<int> billRows() const;

    QTableWidget *m_grid, *m_months;
    QComboBox *m_industry, *m_enterprise, *m_basis;
    QCheckBox *m_yearly;
    QLabel *m_maxima;
    QList<QPair<QString, QStringList>> m_names;
    TypicalOf m_typicalOf;
    std::function<bool()> m_confirm;
    int m_monthDay = 0;
    bool m_priming = false;
    EditWatch *m_edits = nullptr;
};

} // namespace korvan
