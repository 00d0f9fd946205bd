#pragma once

#include "core/calc/Billing.h"

#include <QtGlobal>

#include <optional>

namespace korvan {

class Store;

// The project's billing rules as stored.
BillingRules billingRules(Store &store, qint64 projectKod);

// Replaces the project's billing rules (rules with nothing set remove them) and recalculates the
// project, in one transaction. Rules that fail their checks are refused with the message naming
// the field (KorvanError), and nothing is written.
void setBillingRules(Store &store, qint64 projectKod, const BillingRules &rules);

// The day's bills of a project under its rules, from its stored periods: without compensation
// and, for a variant of it, with it (both with the same zones in the same order), in a month
// inside the season of the reactive energy rule; where the rule has a season, also in a month
// outside it. Empty without rules.
struct ProjectBills {
    BillingRules rules;
    std::optional<DayBill> without;
    std::optional<DayBill> with;
    std::optional<DayBill> withoutOutside;
    std::optional<DayBill> withOutside;
    double monthDays = 0; // the project's MonthDay
};
ProjectBills projectBills(Store &store, qint64 projectKod, std::optional<qint64> variantKod);

} // namespace korvan
