#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The finance centre's money and percentage texts and the arithmetic of its budget bars. Amounts are integer cents
// throughout; only the percentages are real numbers.
namespace cadix {

// Whole currency units: the absolute amount divided by the display scale (100 when the scale is below 1), halves
// away from zero, grouped by ","; "−" (U+2212) before the symbol when negative. −123456 at 100 with "$" gives
// "−$1,235".
[[nodiscard]] std::string cadixMoneyExact(std::int64_t amount, std::int64_t displayScale, std::string_view symbol);

// One decimal and "%", with "+" from 0 up (and for not-a-number) and "−" (U+2212) below: 0.1234 gives "+12.3%",
// −0.0004 gives "−0.0%", 0 gives "+0.0%".
[[nodiscard]] std::string cadixSignedPct(double fraction);

// The overview's margin: one decimal and "%", a hyphen-minus when negative (−0.05 gives "-5.0%").
[[nodiscard]] std::string financeMarginText(double fraction);

// The largest absolute amount of all (baseline, actual) pairs; 0 for none.
[[nodiscard]] std::int64_t categoryBarScale(std::span<const std::pair<std::int64_t, std::int64_t>> pairs);

// The share of a bar that `amount` fills: 0 when the scale is below 1, else |amount| ÷ scale clamped to 0..1.
[[nodiscard]] double categoryBarFraction(std::int64_t amount, std::int64_t scale);

// The actual bar is red only when a quote exists and the actual alone beats it.
[[nodiscard]] bool categoryActualOverQuote(std::int64_t baseline, std::int64_t actual);

// (actual − quote) ÷ quote; none without a quote above 0.
[[nodiscard]] std::optional<double> categoryVariance(std::int64_t actual, std::int64_t quote);

// The second line of a variance column: "+50.0% vs quote", or "no quote".
[[nodiscard]] std::string categoryVarianceText(std::int64_t actual, std::int64_t quote);

}  // namespace cadix

namespace cadix {

// Quantity × unit price in cents, on the quantity's shortest decimal form (what the user or server wrote, not its
// binary neighbour), multiplied in integers and rounded once, halves away from zero: 2.675 × 100 gives 268, 0.5 × 3
// gives 2. A quantity that is no finite number gives 0; a product outside 64 bits is held at the nearest limit.
[[nodiscard]] std::int64_t cadixLineAmountCents(double quantity, std::int64_t unitPriceCents);
// The same product for a quantity written as a plain decimal ("2.5", "-3", "1e2"): 0 when it is none.
[[nodiscard]] std::int64_t cadixDecimalTimesCents(std::string_view quantity, std::int64_t unitPriceCents);

}  // namespace cadix
