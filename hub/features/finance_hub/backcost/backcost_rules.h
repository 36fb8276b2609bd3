#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hub/models/finance/back_cost_detail.h"
#include "hub/shared/cadix/cadix_theme.h"

namespace tessarel {
class Assessment;
}

// The back-cost section's choices and texts, toolkit-free. Amounts are integer cents.
namespace cadix {

// The stored index held to the list: 0..count−1, 0 for an empty list.
[[nodiscard]] int backcostSelectedIndex(int stored, std::size_t count);
// The trimmed name, or `fallback` ("Untitled" on the picker, "Untitled project" on the card) when missing or blank.
[[nodiscard]] std::string backcostProjectName(const tessarel::Assessment& project, const std::string& fallback);
// The trimmed currency code, or "NZD".
[[nodiscard]] std::string backcostCurrencyCode(const tessarel::Assessment& project);

// The cost type's label, or "Unallocated".
[[nodiscard]] std::string backCostLineTitle(const BackCostLine& line);
// The number as received unless it is blank, then "Invoice".
[[nodiscard]] std::string backCostInvoiceNumber(const BackCostInvoice& invoice);
// The payload's scale, or 100 below 1.
[[nodiscard]] std::int64_t backCostDisplayScale(const BackCostDetail& detail);

struct BackCostTotals {
  std::int64_t quoted = 0;
  std::int64_t actual = 0;
  // Over the quote: shown in the error colour; otherwise emerald.
  bool over = false;
  // "+$0", "−$10": the variance actual − quoted in whole units.
  std::string varianceText;
  // "quoted $1,000   actual $990".
  std::string quotedActualText;
};
[[nodiscard]] BackCostTotals backCostTotals(const BackCostDetail& detail, const std::string& symbol);

// The chip of a rate pattern's average overrun, a percentage (8.0 is 8 %).
struct RatePatternChip {
  std::string label;
  CadixChipVariant variant = CadixChipVariant::mute;

  friend bool operator==(const RatePatternChip&, const RatePatternChip&) = default;
};
[[nodiscard]] RatePatternChip overrunChip(double averageOverrunPct);

}  // namespace cadix
