#pragma once

namespace korvan {

struct ReportContext;

// "Оплата по зонам суток" for the current variant of a project under billing rules: the rules,
// the «По зонам» table without and with compensation, the formulas of the bill and each zone's
// calculation with its numbers. Nothing for a project without rules.
void WriteBillingSection(ReportContext &report);

} // namespace korvan
