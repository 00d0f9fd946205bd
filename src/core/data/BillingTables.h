#pragma once

#include "core/calc/Billing.h"

#include <QHash>
#include <QtGlobal>

namespace korvan {

class Store;

// Tables beside the program's own, so that those keep their fields; each row goes when its owner
// goes (triggers, so that every way of deleting it is covered):
//  "billing.db"        a project's billing rules apart from the zones, one row per project Kod
//                      (Kod0); a project without a row has no rules;
//  "billing_zones.db"  its zone rows, numbered from 1 in the order they were given;
//  "project2_qfix.db"  the part of a variant's installation that is on at every hour, kVAr, one
//                      row per variant Kod (Kod0); no row is none;
//  "sel_ku_qfix.db"    the most an analysis row (Kod0) kept on at every hour, so that it can be
//                      evaluated again; no row is none.
inline constexpr const char *BillingTable = "billing.db";
inline constexpr const char *BillingZonesTable = "billing_zones.db";
inline constexpr const char *VariantQfixTable = "project2_qfix.db";
inline constexpr const char *CandidateQfixTable = "sel_ku_qfix.db";

// Creates the four tables and their triggers. Runs inside the caller's transaction.
void createBillingTables(Store &store);
// The format version that has them: a migration's recalculation before that step reads none.
inline constexpr int BillingTablesVersion = 6;

// The project's rules as stored (none set when it has no row).
BillingRules projectBilling(Store &store, qint64 projectKod);
// Replaces the project's rules; rules with nothing set remove them. The rules must have passed
// their checks. Does not recalculate: see setBillingRules.
void storeProjectBilling(Store &store, qint64 projectKod, const BillingRules &rules);

double variantQfix(Store &store, qint64 variantKod);
// Those of a project's variants that have one, by the variant's key: one read for a grid.
QHash<qint64, double> variantQfixes(Store &store, qint64 projectKod);
// 0 removes the row.
void storeVariantQfix(Store &store, qint64 variantKod, double qfix);
void setCandidateQfix(Store &store, qint64 rowKod, double qfix);
// Those of a project's analysis rows that have one, by the row's key.
QHash<qint64, double> candidateQfixes(Store &store, qint64 projectKod);

} // namespace korvan
