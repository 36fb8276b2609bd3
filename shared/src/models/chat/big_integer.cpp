/*
 * Parses, converts and orders integers of unlimited size by working directly on decimal text. The
 * text is kept canonical: no leading zeros, no plus sign, and zero without a sign. Equality
 * compares the texts and ordering compares their lengths first, so both rely on that form;
 * fromDigits establishes it for parsed literals and truncated doubles.
 */
#include "shared/src/models/chat/big_integer.h"

#include <algorithm>
#include <cmath>

#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal digits (most significant first) times 16, plus `add`.
void multiplyBy16Adding(std::string& digits, int add) {
  // For 0xff the first call turns "0" into "15". The second computes 5*16+15=95, keeps 5 and
  // carries 9, then 1*16+9=25, keeps 5 and carries 2, which gives "255".
  int carry = add;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    const int value = (*digit - '0') * 16 + carry;
    *digit = static_cast<char>('0' + value % 10);
    carry = value / 10;
  }
  // The carry can reach 15 and so need two new digits; inserting the lower one first leaves them
  // in the right order.
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

}  // namespace

BigInteger::BigInteger(long long value) : text_(std::to_string(value)) {}

BigInteger BigInteger::fromDigits(bool negative, std::string digits) {
  const auto first = digits.find_first_not_of('0');
  // Text of zeros only, or empty text, becomes plain "0" and loses its sign, so that "-0" and "0"
  // compare equal.
  if (first == std::string::npos) return BigInteger();
  digits.erase(0, first);
  return BigInteger((negative ? "-" : "") + digits);
}

std::optional<BigInteger> BigInteger::parse(std::string_view literal) {
  bool negative = false;
  if (!literal.empty() && (literal.front() == '-' || literal.front() == '+')) {
    negative = literal.front() == '-';
    literal.remove_prefix(1);
  }
  // A bare "0x" is too short for this branch and is turned down by the decimal check below, at the
  // 'x'.
  if (literal.size() > 2 && literal[0] == '0' && (literal[1] == 'x' || literal[1] == 'X')) {
    std::string digits = "0";
    for (const char c : literal.substr(2)) {
      const int value = hexValue(c);
      if (value < 0) return std::nullopt;
      multiplyBy16Adding(digits, value);
    }
    return fromDigits(negative, std::move(digits));
  }
  // Emptiness needs its own test, since all_of holds for an empty range; a lone sign ends up here.
  if (literal.empty() || !std::all_of(literal.begin(), literal.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return fromDigits(negative, std::string(literal));
}

BigInteger BigInteger::fromJson(const Json& number, std::string_view what) {
  // Asked first because is_number_integer also holds for unsigned values, and those above the
  // signed 64-bit maximum would not survive the cast below.
  if (number.is_number_unsigned()) return BigInteger(std::to_string(number.get<std::uint64_t>()));
  if (number.is_number_integer()) return BigInteger(static_cast<long long>(number.get<std::int64_t>()));
  if (number.is_number_float()) {
    // The exact value of the truncated double, digit for digit.
    const std::string text = formatFixed(std::trunc(number.get<double>()), 0);
    const bool negative = text.starts_with('-');
    return fromDigits(negative, text.substr(negative ? 1 : 0));
  }
  throw JsonTypeError(std::string(what), "number", jsonTypeName(number));
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
  const bool aNegative = a.text_.starts_with('-');
  const bool bNegative = b.text_.starts_with('-');
  if (aNegative != bNegative) return aNegative ? std::strong_ordering::less : std::strong_ordering::greater;
  // Without leading zeros the longer text has the larger magnitude, and equal lengths compare
  // digit by digit. Two negatives both carry the sign, so it cancels out, and the result is
  // reversed: "-12" is longer than "-5" and therefore less.
  std::strong_ordering magnitude = a.text_.size() <=> b.text_.size();
  if (magnitude == std::strong_ordering::equal) magnitude = a.text_.compare(b.text_) <=> 0;
  if (!aNegative) return magnitude;
  return 0 <=> magnitude;
}

}  // namespace tessarel
