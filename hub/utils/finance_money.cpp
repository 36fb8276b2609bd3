#include "hub/utils/finance_money.h"

#include <algorithm>
#include <cmath>

#include "shared/src/models/money.h"
#include "shared/src/utils/number_text.h"

namespace cadix {
namespace {

constexpr const char* kMinusSign = "\u2212";

std::uint64_t magnitude(std::int64_t amount) {
  return amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
}

// The fraction as a percentage with one decimal, rounded on the exact value with ties away from zero.
std::string percentDigits(double fraction) { return tessarel::formatFixed(fraction * 100, 1); }

}  // namespace

std::string cadixMoneyExact(std::int64_t amount, std::int64_t displayScale, std::string_view symbol) {
  const std::uint64_t divisor = displayScale > 0 ? static_cast<std::uint64_t>(displayScale) : 100;
  const std::uint64_t whole = magnitude(amount);
  // Integer halves away from zero: the remainder's double reaches the divisor exactly at a half.
  const std::uint64_t units = whole / divisor + (whole % divisor >= divisor - whole % divisor ? 1 : 0);
  std::string text = amount < 0 ? kMinusSign : "";
  text += symbol;
  text += tessarel::Money::withThousandSeparators(std::to_string(units));
  return text;
}

std::string cadixSignedPct(double fraction) {
  // Not a number and negative zero read as zero: never "−0.0%" for nothing.
  if (std::isnan(fraction) || fraction == 0) return "+0.0%";
  if (fraction > 0) return "+" + percentDigits(fraction) + "%";
  return std::string(kMinusSign) + percentDigits(-fraction) + "%";
}

std::string financeMarginText(double fraction) {
  std::string digits = percentDigits(fraction);
  // A margin that rounds to nothing reads 0.0%, never -0.0%.
  if (digits == "-0.0") digits = "0.0";
  return digits + "%";
}

std::int64_t categoryBarScale(std::span<const std::pair<std::int64_t, std::int64_t>> pairs) {
  std::uint64_t largest = 0;
  for (const auto& [baseline, actual] : pairs) largest = std::max({largest, magnitude(baseline), magnitude(actual)});
  return static_cast<std::int64_t>(std::min<std::uint64_t>(largest, INT64_MAX));
}

double categoryBarFraction(std::int64_t amount, std::int64_t scale) {
  if (scale < 1) return 0;
  return std::clamp(static_cast<double>(magnitude(amount)) / static_cast<double>(scale), 0.0, 1.0);
}

bool categoryActualOverQuote(std::int64_t baseline, std::int64_t actual) { return baseline > 0 && baseline < actual; }

std::optional<double> categoryVariance(std::int64_t actual, std::int64_t quote) {
  if (quote <= 0) return std::nullopt;
  return (static_cast<double>(actual) - static_cast<double>(quote)) / static_cast<double>(quote);
}

std::string categoryVarianceText(std::int64_t actual, std::int64_t quote) {
  const std::optional<double> variance = categoryVariance(actual, quote);
  return variance ? cadixSignedPct(*variance) + " vs quote" : "no quote";
}

}  // namespace cadix
