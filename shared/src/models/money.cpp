/*
 * Converts between amounts held as whole cents in 64 bits and the text people read or type.
 * Formatting works on the unsigned magnitude and adds the sign itself. The two parsers differ:
 * parseToCents skips leading symbols and cuts further decimals off, while parseDecimalToCents
 * refuses stray characters and rounds. Both end in centsOf, which gives none when the amount does
 * not fit.
 */
#include "shared/src/models/money.h"

#include "shared/src/models/currency.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// The subtraction is done unsigned because the lowest 64-bit value has no positive counterpart in
// the signed type.
std::uint64_t magnitude(std::int64_t cents) {
  return cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
}

// True for an empty text, which lets parseDecimalToCents accept "5." and ".5"; it refuses the case
// of both sides empty separately.
bool isDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// units * 100 + fraction, or none when it leaves 64 bits.
std::optional<std::int64_t> centsOf(std::int64_t units, std::int64_t fraction, bool negative) {
  // The sign comes as a flag because whole units of 0 cannot carry it: "-0.50" arrives as 0 units,
  // 50 and negative, and gives -50.
  std::int64_t cents = 0;
  if (__builtin_mul_overflow(units < 0 ? -units : units, 100, &cents)) return std::nullopt;
  if (__builtin_add_overflow(cents, fraction, &cents)) return std::nullopt;
  return negative ? -cents : cents;
}

}  // namespace

// Expects digits without a sign, which would be counted as a digit: "-123" would become "-,123".
std::string Money::withThousandSeparators(std::string_view digits) {
  if (digits.size() < 4) return std::string(digits);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: "1234567" gets one before the 2
    // and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string Money::symbol(std::optional<std::string_view> currencyCode) {
  if (!currencyCode || currencyCode->empty()) return "$";
  return std::string(Currency::fromString(*currencyCode).symbol());
}

// The symbol comes before the sign: -1234 cents in dollars reads "$-12.34".
std::string Money::format(std::int64_t cents, std::optional<std::string_view> currencyCode) {
  return symbol(currencyCode) + formatAmount(cents);
}

std::string Money::formatAmount(std::int64_t cents) {
  const std::uint64_t amount = magnitude(cents);
  const std::uint64_t fraction = amount % 100;
  std::string text;
  if (cents < 0) text += '-';
  text += withThousandSeparators(std::to_string(amount / 100));
  text += '.';
  // Both digits are written one by one so that the leading zero stays: 5 cents reads "0.05".
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text;
}

std::string Money::formatCompact(std::int64_t cents, std::optional<std::string_view> currencyCode) {
  const std::uint64_t amount = magnitude(cents);
  // The limits are in cents: a million units here, a thousand below. They are held against the
  // magnitude, so negative amounts shorten too: 150,000 cents reads "$1.5K" and -150,000 reads
  // "$-1.5K".
  if (amount >= 100'000'000) {
    return symbol(currencyCode) + formatFixed(static_cast<double>(cents) / 100'000'000, 1) + "M";
  }
  if (amount < 100'000) return format(cents, currencyCode);
  return symbol(currencyCode) + formatFixed(static_cast<double>(cents) / 100'000, 1) + "K";
}

std::optional<std::int64_t> Money::parseToCents(std::string_view text) {
  std::string cleaned;
  for (const char c : trimText(text)) {
    if (c != ',') cleaned.push_back(c);
  }
  // Symbols, letters and blanks before the number.
  const auto start = cleaned.find_first_of("0123456789-.");
  // With no digit, sign or point in the text, everything is erased and the result is none.
  cleaned.erase(0, start == std::string::npos ? cleaned.size() : start);
  if (cleaned.empty()) return std::nullopt;
  // Taken from the text, since "-0" parses to a 0 without a sign.
  const bool negative = cleaned.front() == '-';

  const auto point = cleaned.find('.');
  if (point == std::string::npos) {
    const auto units = parseDecimalInt(cleaned);
    return units ? centsOf(*units, 0, *units < 0) : std::nullopt;
  }
  const std::string_view whole = std::string_view(cleaned).substr(0, point);
  std::string fraction = cleaned.substr(point + 1);
  if (fraction.find('.') != std::string::npos) return std::nullopt;
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::int64_t units = 0;
  if (!whole.empty()) {
    const auto parsed = parseDecimalInt(whole);
    if (!parsed) return std::nullopt;
    units = *parsed;
  }
  // Two decimals, cut off rather than rounded.
  if (fraction.size() < 2) fraction.resize(2, '0');
  // "$1,234.567" has come down to 1234 and "567" here; "56" is kept and the result is 123456.
  fraction.resize(2);
  if (!isDigits(fraction)) return std::nullopt;
  return centsOf(units, (fraction[0] - '0') * 10 + (fraction[1] - '0'), negative);
}

// Tells whether parseToCents would drop digits that matter: true for "12.345", false for "12.340"
// and for a text it cannot parse.
bool Money::cutsDecimals(std::string_view text) {
  if (!parseToCents(text)) return false;
  const std::string_view trimmed = trimText(text);
  const auto point = trimmed.find('.');
  if (point == std::string_view::npos || trimmed.size() - point - 1 <= 2) return false;
  return trimmed.substr(point + 3).find_first_not_of('0') != std::string_view::npos;
}

std::optional<std::int64_t> Money::parseDecimalToCents(std::string_view text) {
  std::string cleaned;
  for (const char c : text) {
    if (c != ',' && c != '$' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') {
      cleaned.push_back(c);
    }
  }
  std::string_view rest = cleaned;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    // The sign is set aside so that rounding works on the magnitude: "-1.005" becomes 1 and 1
    // hundredth, then -101.
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  const auto point = rest.find('.');
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  // A second point or a letter ends up in one of the two parts and fails the digit check.
  if ((whole.empty() && fraction.empty()) || !isDigits(whole) || !isDigits(fraction)) return std::nullopt;

  std::int64_t units = 0;
  for (const char c : whole) {
    // Too many digits give none instead of a wrapped number.
    if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c - '0', &units)) {
      return std::nullopt;
    }
  }
  // Missing decimals count as 0, so "1.5" gives 50 hundredths.
  const auto digit = [&](std::size_t i) { return i < fraction.size() ? fraction[i] - '0' : 0; };
  std::int64_t hundredths = digit(0) * 10 + digit(1);
  // Halves away from zero: the magnitude rounds up from a third digit of 5.
  if (digit(2) >= 5) ++hundredths;
  // Hundredths may have reached 100; the addition in centsOf carries them, so "1.999" gives 200.
  return centsOf(units, hundredths, negative);
}

}  // namespace tessarel
