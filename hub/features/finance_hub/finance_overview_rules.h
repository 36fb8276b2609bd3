#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/cadix_finance_records.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/utils/cashflow_periods.h"
#include "platform/state/async_value.h"

// What the finance overview shows, decided without a toolkit: the view maps each tone to the theme's colour.
namespace cadix {

enum class FinanceTone { normal, error, amber, emerald, blue };

struct FinanceVitalTile {
  std::string label;
  std::string value;
  FinanceTone tone = FinanceTone::normal;

  friend bool operator==(const FinanceVitalTile&, const FinanceVitalTile&) = default;
};

// The seven vital signs in their fixed order, amounts through Money.format in `currencyCode`.
[[nodiscard]] std::vector<FinanceVitalTile> financeVitalTiles(const CadixFinanceCommandCenter& center,
                                                              std::string_view currencyCode);

// "Harbour Lofts · +12.5% over".
[[nodiscard]] std::string overBudgetChipText(const CadixFinanceOverBudgetProject& project);

// The window's bars and net: fractions of the larger of inflow and outflow, the net with "+" from 0 up.
struct FinanceTrioLook {
  double inFraction = 0;
  double outFraction = 0;
  FinanceTone inTone = FinanceTone::emerald;
  FinanceTone outTone = FinanceTone::error;
  FinanceTone netTone = FinanceTone::emerald;
  std::string netText;
};
[[nodiscard]] FinanceTrioLook financeTrioLook(const CashWindowTrio& trio, std::string_view currencyCode);

// The cash datum card: either source failed (the command centre's error first), either has no value yet, or both
// are there.
struct FinanceCashCardPhase {
  enum class Kind { failed, loading, ready } kind = Kind::loading;
  std::string error;
};
[[nodiscard]] FinanceCashCardPhase financeCashCardPhase(
    const tessarel::platform::AsyncValue<CadixFinanceCommandCenter>& center,
    const tessarel::platform::AsyncValue<std::vector<CadixFinanceCashflowBucket>>& cashflow);

// One row of the awaiting card: a failed source is unavailable, a loading one has no count yet.
struct FinanceAwaitingRow {
  std::optional<std::int64_t> count;
  bool unavailable = false;
  std::optional<std::string> hint;

  friend bool operator==(const FinanceAwaitingRow&, const FinanceAwaitingRow&) = default;
};
[[nodiscard]] FinanceAwaitingRow financeInvoicesAwaiting(
    const tessarel::platform::AsyncValue<std::vector<CadixFinanceProjectInvoice>>& inbox);
[[nodiscard]] FinanceAwaitingRow financeInterceptAwaiting(
    const tessarel::platform::AsyncValue<FinanceOpenProposals>& open);

}  // namespace cadix
