/*
 * Turns finance data and provider states into the texts, fractions, tones and phases that the
 * overview shows. The functions are pure: they keep no state and touch no widget, so the same
 * input gives the same look. The card functions share two tests of an async state, which treat a
 * source that is loading as neither failed nor countable.
 */
#include "hub/features/finance_hub/finance_overview_rules.h"

#include <algorithm>

#include "hub/utils/finance_money.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/number_text.h"

namespace cadix {
namespace {

using tessarel::Money;
using tessarel::platform::AsyncValue;

// An error that is still held while the source loads again does not count as a failure.
template <class T>
bool failed(const AsyncValue<T>& state) {
  return !state.isLoading() && state.hasError();
}

// Stricter than hasValue(): a value held during a reload is not counted, so the row goes back to
// having no count until the load ends.
template <class T>
bool counting(const AsyncValue<T>& state) {
  return !state.isLoading() && !state.hasError() && state.hasValue();
}

}  // namespace

// Tones depend on the amounts: overdue AR of 1 or more is an error, while 0 or less stays normal.
// A margin of exactly 0 is normal too.
std::vector<FinanceVitalTile> financeVitalTiles(const CadixFinanceCommandCenter& center,
                                                std::string_view currencyCode) {
  const auto money = [currencyCode](const CadixFinanceVital& vital) {
    return Money::format(vital.value, currencyCode);
  };
  return {
      {"Revenue YTD", money(center.revenueYtd)},
      {"Cost YTD", money(center.costYtd)},
      {"Blended margin", financeMarginText(center.blendedMargin),
       center.blendedMargin < 0 ? FinanceTone::error : FinanceTone::normal},
      {"WIP under-billed", money(center.wipUnderBilled)},
      {"Overdue AR", money(center.overdueAr), center.overdueAr.value >= 1 ? FinanceTone::error : FinanceTone::normal},
      {"AP due this week", money(center.apDueThisWeek),
       center.apDueThisWeek.value >= 1 ? FinanceTone::amber : FinanceTone::normal},
      {"Retentions held", money(center.retentionsHeld)},
  };
}

std::string overBudgetChipText(const CadixFinanceOverBudgetProject& project) {
  // `overBudgetPct` is a fraction: 0.125 is shown as 12.5.
  return project.name + " \u00B7 +" + tessarel::formatFixed(project.overBudgetPct * 100, 1) + "% over";
}

FinanceTrioLook financeTrioLook(const CashWindowTrio& trio, std::string_view currencyCode) {
  FinanceTrioLook look;
  const std::int64_t larger = std::max(trio.inflow, trio.outflow);
  const auto fraction = [larger](std::int64_t amount) {
    // Inflow 80000 and outflow 20000 give 1.0 and 0.25. The zero test covers a window without any
    // money, which would divide by zero.
    return larger == 0 ? 0.0 : static_cast<double>(amount) / static_cast<double>(larger);
  };
  look.inFraction = fraction(trio.inflow);
  look.outFraction = fraction(trio.outflow);
  const std::int64_t net = trio.inflow - trio.outflow;
  look.netText = (net >= 0 ? "+" : "") + Money::format(net, currencyCode);
  if (trio.includesForecast) {
    // One forecast part turns the bars and the net blue, whatever the sign. Otherwise the bars
    // keep their default tones, and a net of 0 is emerald.
    look.inTone = look.outTone = look.netTone = FinanceTone::blue;
  } else {
    look.netTone = net < 0 ? FinanceTone::error : FinanceTone::emerald;
  }
  return look;
}

FinanceCashCardPhase financeCashCardPhase(const AsyncValue<CadixFinanceCommandCenter>& center,
                                          const AsyncValue<std::vector<CadixFinanceCashflowBucket>>& cashflow) {
  if (failed(center)) return {FinanceCashCardPhase::Kind::failed, center.error()->message()};
  if (failed(cashflow)) return {FinanceCashCardPhase::Kind::failed, cashflow.error()->message()};
  // Reached when neither source has failed. A reload that still holds both values passes this
  // test, so the card stays ready.
  if (!center.hasValue() || !cashflow.hasValue()) return {FinanceCashCardPhase::Kind::loading, {}};
  return {FinanceCashCardPhase::Kind::ready, {}};
}

FinanceAwaitingRow financeInvoicesAwaiting(const AsyncValue<std::vector<CadixFinanceProjectInvoice>>& inbox) {
  FinanceAwaitingRow row;
  row.unavailable = failed(inbox);
  if (counting(inbox)) row.count = static_cast<std::int64_t>(inbox.value()->size());
  return row;
}

FinanceAwaitingRow financeInterceptAwaiting(const AsyncValue<FinanceOpenProposals>& open) {
  FinanceAwaitingRow row;
  row.unavailable = failed(open);
  if (counting(open)) {
    row.count = open.value()->count;
    if (open.value()->partial) row.hint = "partial read";
  }
  return row;
}

}  // namespace cadix
