#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// Money held as integer cents, written the same way everywhere: the currency's symbol, "-" when negative, whole
// units grouped by "," and two decimals. No locale rules.
class Money {
 public:
  // "$1,234.56" for 123456 cents without a code, "$-0.05" for -5.
  [[nodiscard]] static std::string format(std::int64_t cents, std::optional<std::string_view> currencyCode = {});
  // The same without the symbol: "1,234.56", "-0.05".
  [[nodiscard]] static std::string formatAmount(std::int64_t cents);
  // One decimal and "M" from a million units, "K" from a thousand, else format.
  [[nodiscard]] static std::string formatCompact(std::int64_t cents, std::optional<std::string_view> currencyCode = {});
  // Amount text typed by a user, with an optional leading symbol and "," separators, into cents; decimals past
  // the second are cut off. Worked on the digits alone, never through binary floating point. None for text that
  // is no amount or does not fit in 64 bits.
  [[nodiscard]] static std::optional<std::int64_t> parseToCents(std::string_view text);
  // True when parseToCents of the text would cut something other than zeros past the second decimal ("1.239",
  // "1,234.565"), so a field can refuse it rather than keep less than was typed.
  [[nodiscard]] static bool cutsDecimals(std::string_view text);
  // A decimal amount typed by a user ("1,500", "$ 2 500.50", "-20", "0.125") into cents, rounded at the third
  // decimal, halves away from zero ("1.005" is 101). Every ",", blank and "$" is dropped first; what is left must be
  // an optional sign and digits with at most one point. Exact on the digits; none for any other text ("NaN" too)
  // and for amounts outside 64 bits.
  [[nodiscard]] static std::optional<std::int64_t> parseDecimalToCents(std::string_view text);

  // Decimal digits with "," every three from the right once there are four or more: "1234567" as "1,234,567".
  [[nodiscard]] static std::string withThousandSeparators(std::string_view digits);

  // The symbol of the code's currency (unknown codes give the dollar's); "$" for none or "".
  [[nodiscard]] static std::string symbol(std::optional<std::string_view> currencyCode);
};

}  // namespace tessarel
