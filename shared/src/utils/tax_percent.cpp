#include "shared/src/utils/tax_percent.h"

#include <cmath>

#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Blanks and every "%" gone from the ends and the middle as the user may type them: "10 %" reads 10.
std::string percentDigits(std::string_view text) {
  std::string without;
  for (char c : trimText(text)) {
    if (c != '%') without.push_back(c);
  }
  return std::string(trimText(without));
}

// Formatting with exactly `decimals` digits and reading it back gives the rounded value.
double roundedTo(double value, int decimals) {
  return parseDecimalDouble(formatFixed(value, decimals)).value_or(value);
}

}  // namespace

std::string formatTaxPercent(std::optional<double> rate) {
  if (!rate) return "";
  const double percent = roundedTo(*rate * 100, 4);
  if (percent == std::trunc(percent)) return formatWhole(percent);
  return formatDouble(percent);
}

std::optional<double> parseTaxPercent(std::string_view text) {
  const std::string digits = percentDigits(text);
  if (digits.empty()) return std::nullopt;
  const std::optional<double> value = parseDecimalDouble(digits);
  if (!value) return std::nullopt;
  return roundedTo(*value / 100, 6);
}

std::optional<std::string> validateTaxPercent(std::string_view text) {
  const std::string digits = percentDigits(text);
  if (digits.empty()) return std::nullopt;
  const std::optional<double> value = parseDecimalDouble(digits);
  if (!value) return "Tax rate must be a number";
  if (*value < 0 || *value >= 100) return "Tax rate must be at least 0 and less than 100.0";
  return std::nullopt;
}

}  // namespace tessarel
