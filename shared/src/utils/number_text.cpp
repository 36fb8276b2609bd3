#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tessarel {

namespace {

std::optional<std::string> nonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return std::nullopt;
}

}  // namespace

std::string formatFixed(double value, int decimals) {
  if (auto text = nonFinite(value)) return *text;
  decimals = std::clamp(decimals, 0, 20);
  // A double's binary fraction has at most 1074 digits after the point, so this expansion is exact and
  // the rounding below sees the true value, not one printf has already rounded.
  constexpr int kExactDigits = 1074;
  std::array<char, 1500> buffer{};
  // to_chars gives what printf's "%.*f" gives, many times faster: measurement labels format on every repaint.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                 std::chars_format::fixed, kExactDigits)
                       .ptr;
  std::string digits(buffer.data(), end);
  const auto point = digits.find('.');
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, decimals);
  if (digits[point + 1 + decimals] >= '5') {
    auto position = kept.size();
    while (position > 0 && kept[position - 1] == '9') kept[--position] = '0';
    if (position == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[position - 1];
    }
  }
  std::string result = std::signbit(value) ? "-" : "";
  const auto integerDigits = kept.size() - decimals;
  result += kept.substr(0, integerDigits);
  if (decimals > 0) result += "." + kept.substr(integerDigits);
  return result;
}

std::string formatWhole(double value) {
  if (auto text = nonFinite(value)) return *text;
  const double truncated = std::trunc(value);
  return formatFixed(truncated == 0 ? 0.0 : truncated, 0);
}

std::string formatMinutesSeconds(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string formatByteSize(std::int64_t bytes) {
  static constexpr std::array<const char*, 4> kUnits{"B", "KB", "MB", "GB"};
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  while (value >= 1024 && unit < kUnits.size() - 1) {
    value /= 1024;
    ++unit;
  }
  return formatFixed(value, 1) + " " + kUnits[unit];
}

std::string formatDouble(double value) {
  if (auto text = nonFinite(value)) return *text;
  std::array<char, 400> buffer{};
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 plain ? std::chars_format::fixed : std::chars_format::scientific)
                       .ptr;
  std::string text(buffer.data(), end);
  if (plain) {
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  // to_chars writes at least two exponent digits ("1.5e-07"); the shortest form has none to spare.
  const auto exponent = text.find('e');
  auto digit = exponent + 2;
  while (digit + 1 < text.size() && text[digit] == '0') text.erase(digit, 1);
  return text;
}

std::optional<std::int64_t> parseDecimalInt(std::string_view text) {
  text = trimText(text);
  // from_chars takes a "-" but no "+"; a sign after the "+" would be a second one.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseDecimalDouble(std::string_view text) {
  text = trimText(text);
  // from_chars takes a "-" but no "+"; a sign after the "+" would be a second one.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  // from_chars would also take "inf", "nan" and hexadecimal forms; a decimal number has none of their letters.
  if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace tessarel
