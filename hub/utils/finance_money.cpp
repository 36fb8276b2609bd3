/*
 * Formats cent amounts and fractions as text, scales the budget bars and multiplies quantities by
 * prices. Rounding of money is done on unsigned or 128-bit magnitudes with the sign put back
 * afterwards, which makes halves go away from zero on both sides. The bar functions work as a
 * pair: categoryBarScale finds the common scale that categoryBarFraction then divides by. Line
 * amounts pass from a double to its decimal text, then to an integer and a power of ten, and are
 * rounded once at the end.
 */
#include "hub/utils/finance_money.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "shared/src/models/money.h"
#include "shared/src/utils/number_text.h"

namespace cadix {
namespace {

constexpr const char* kMinusSign = "\u2212";

// Negating in unsigned arithmetic is defined for the lowest 64-bit value too, giving 2^63, where
// negating the signed amount would overflow.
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
  // The zero test runs on the rounded text, since a small negative such as -0.0004 is not zero
  // itself but comes out as "-0.0".
  std::string digits = percentDigits(fraction);
  // A margin that rounds to nothing reads 0.0%, never -0.0%.
  if (digits == "-0.0") digits = "0.0";
  return digits + "%";
}

std::int64_t categoryBarScale(std::span<const std::pair<std::int64_t, std::int64_t>> pairs) {
  std::uint64_t largest = 0;
  for (const auto& [baseline, actual] : pairs) largest = std::max({largest, magnitude(baseline), magnitude(actual)});
  // The magnitude of the lowest 64-bit value is one more than the signed type can hold, so it is
  // held at the maximum.
  return static_cast<std::int64_t>(std::min<std::uint64_t>(largest, INT64_MAX));
}

double categoryBarFraction(std::int64_t amount, std::int64_t scale) {
  // Pairs that are all zero give scale 0, and their bars stay empty instead of dividing by zero.
  if (scale < 1) return 0;
  return std::clamp(static_cast<double>(magnitude(amount)) / static_cast<double>(scale), 0.0, 1.0);
}

bool categoryActualOverQuote(std::int64_t baseline, std::int64_t actual) { return baseline > 0 && baseline < actual; }

std::optional<double> categoryVariance(std::int64_t actual, std::int64_t quote) {
  if (quote <= 0) return std::nullopt;
  // Both amounts become doubles before the subtraction, so distant values can't overflow: 150
  // against 100 gives 0.5.
  return (static_cast<double>(actual) - static_cast<double>(quote)) / static_cast<double>(quote);
}

std::string categoryVarianceText(std::int64_t actual, std::int64_t quote) {
  const std::optional<double> variance = categoryVariance(actual, quote);
  return variance ? cadixSignedPct(*variance) + " vs quote" : "no quote";
}

}  // namespace cadix

namespace cadix {
namespace {

using Wide = __int128;

// The decimal `text` of formatDouble as digits × 10^-scale, or none when it is no plain decimal.
struct DecimalParts {
  // The sign is kept apart from the digits, and scale counts decimal places, going negative for
  // whole powers of ten: "2.675" is 2675 with scale 3, "1e2" is 1 with scale -2.
  bool negative = false;
  Wide digits = 0;
  int scale = 0;
};

// Reads an optional sign, digits with at most one point and an optional exponent; any other
// character, or no digit at all, gives none. "2.5e-3" collects 25 with scale 1, then the exponent
// raises the scale to 4.
std::optional<DecimalParts> decimalParts(std::string_view text) {
  DecimalParts parts;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) parts.negative = text[at++] == '-';
  bool seenPoint = false;
  bool seenDigit = false;
  for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
    const char c = text[at];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (c >= '0' && c <= '9') {
      // Shortest forms hold at most 17 significant digits, well inside 128 bits.
      parts.digits = parts.digits * 10 + (c - '0');
      seenDigit = true;
      if (seenPoint) ++parts.scale;
    } else {
      return std::nullopt;
    }
  }
  if (!seenDigit) return std::nullopt;
  if (at < text.size()) {
    const std::optional<std::int64_t> exponent = tessarel::parseDecimalInt(text.substr(at + 1));
    // The bound keeps the exponent within int and limits the scaling loop in
    // cadixDecimalTimesCents.
    if (!exponent || *exponent > 400 || *exponent < -400) return std::nullopt;
    parts.scale -= static_cast<int>(*exponent);
  }
  return parts;
}

std::int64_t clampToInt64(Wide value) {
  if (value > static_cast<Wide>(std::numeric_limits<std::int64_t>::max())) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (value < static_cast<Wide>(std::numeric_limits<std::int64_t>::min())) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::int64_t cadixLineAmountCents(double quantity, std::int64_t unitPriceCents) {
  // Infinity and not-a-number have no decimal form to multiply, so they are caught before
  // formatting.
  if (!std::isfinite(quantity)) return 0;
  return cadixDecimalTimesCents(tessarel::formatDouble(quantity), unitPriceCents);
}

// Multiplies magnitudes, then scales, rounds and restores the sign. For "2.675" and 100 the
// product is 267500 with scale 3; dividing by 1000 leaves 267 and remainder 500, which rounds up
// to 268.
std::int64_t cadixDecimalTimesCents(std::string_view quantity, std::int64_t unitPriceCents) {
  if (unitPriceCents == 0) return 0;
  const std::optional<DecimalParts> parts = decimalParts(quantity);
  if (!parts || parts->digits == 0) return 0;
  const bool negative = parts->negative != (unitPriceCents < 0);
  // Widening comes before the negation, so the lowest 64-bit price has a positive counterpart.
  const Wide price = unitPriceCents < 0 ? -static_cast<Wide>(unitPriceCents) : static_cast<Wide>(unitPriceCents);
  // Above this the product has left 64 bits whatever the scale still divides.
  constexpr Wide kCeiling = static_cast<Wide>(1) << 100;
  Wide product = parts->digits * price;
  int scale = parts->scale;
  for (; scale < 0; ++scale) {
    product *= 10;
    if (product > kCeiling) break;
  }
  // A scale still below zero means the loop stopped at the ceiling, so the result is the limit on
  // the side of the sign.
  if (scale < 0) return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  // 10^38 is the largest power of ten a signed 128-bit integer holds, so the divisor below can't
  // overflow.
  if (scale > 38) return 0;
  Wide divisor = 1;
  for (int i = 0; i < scale; ++i) divisor *= 10;
  const Wide remainder = product % divisor;
  // Comparing with divisor - remainder tests for a half without doubling the remainder, which
  // could leave 128 bits at the largest divisors.
  const Wide whole = product / divisor + (remainder >= divisor - remainder ? 1 : 0);
  return clampToInt64(negative ? -whole : whole);
}

}  // namespace cadix
