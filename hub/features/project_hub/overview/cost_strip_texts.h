#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "hub/shared/cadix/cadix_theme.h"

namespace cadix {

struct CadixFinanceMoneyState;

// The project cost strip's texts and flags, as pure functions of the money state and the contract sum, so that a
// table checks them without a window. Amounts are integer minor units; only the bar fractions are real numbers.

// "$1.23m" from a million major units up, "$400k" from a thousand, else "$999": the symbol before any minus
// ("$-3k"). Thousands and units round halves away from zero on the exact integers; millions keep two decimals. A
// display scale of 0 reads as 100.
[[nodiscard]] std::string costMoneyText(const CadixFinanceMoneyState& state, std::int64_t amount);

struct CostChipLook {
  std::string label;
  CadixChipVariant variant;

  friend bool operator==(const CostChipLook&, const CostChipLook&) = default;
};

// The header chip: "ON CONTRACT", "+$250k" (bad) or "-$10k" (ok); none without a contract sum above 0.
[[nodiscard]] std::optional<CostChipLook> costStripChip(const CadixFinanceMoneyState& state,
                                                        std::optional<std::int64_t> contractSumCents);

struct CostTile {
  std::string label;
  std::string value;
  std::string detail;
  // An overrun: drawn in the error colour.
  bool alert = false;
  // A forecast figure: drawn in the forecast blue unless it is an alert.
  bool forecast = false;
  // The amount over the contract sum, unclamped; none without a contract sum.
  std::optional<double> fraction;

  friend bool operator==(const CostTile&, const CostTile&) = default;
};

// "CURRENT COST", "COST TO COMPLETE", "COMMITTED" and "FORECAST FINAL", in this order.
[[nodiscard]] std::array<CostTile, 4> costStripTiles(const CadixFinanceMoneyState& state,
                                                     std::optional<std::int64_t> contractSumCents);

}  // namespace cadix
