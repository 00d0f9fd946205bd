// TBillingForm: the «Тарифы» dialog.
#pragma once

#include "core/calc/Billing.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace korvan {

class EditWatch;

class NumericEdit;

// "Тарифы": the billing rules of the project. Up to three zone rows (hours from, to, the price of
// active energy and, if the zone has one, of reactive energy; an empty row is no row), the tg(f)
// allowance, the hours in which reactive energy is billed and the price of reactive energy fed
// back. OK reads the fields and runs the rules' checks: the first that fails shows its message and
// takes the focus. "Очистить" empties every field (after a question): the project goes back to one
// price for each energy.
class TBillingForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 35;
    static constexpr int ZoneRows = MaxBillingZones;
    enum ZoneColumn { T1, T2, TarifA, TarifQ, ZoneColumns };

    explicit TBillingForm(QWidget *parent = nullptr);

    void setRules(const BillingRules &rules);
    // The rules the fields hold; valid after the dialog was accepted.
    BillingRules rules() const { return m_rules; }

    NumericEdit *zoneField(int row, int column) const { return m_zones[size_t(row)][size_t(column)]; }

public slots:
    void accept() override;
    // Esc, «Отмена» and the title bar: with changes, «Сохранить изменения?» first.
    void reject() override;

private:
    // Reads the fields into m_rules; false (after the message) when one is not a number or a zone
    // row lacks a value it needs.
    bool readFields();
    QWidget *fieldOf(const BillingProblem &problem) const;

    std::array<std::array<NumericEdit *, ZoneColumns>, ZoneRows> m_zones{};
    NumericEdit *m_tgLimit;
    NumericEdit *m_tgFrom;
    NumericEdit *m_tgTo;
    NumericEdit *m_lead;
    QPushButton *m_clear;
    BillingRules m_rules;
    EditWatch *m_edits = nullptr;
};

} // namespace korvan
