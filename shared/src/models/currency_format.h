#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

class Assessment;
class User;

// The currency an amount is shown in: the code of the record it came from, and the symbol to print.
struct CurrencyFormat {
  std::optional<std::string> code;
  std::string symbol = "$";

  bool operator==(const CurrencyFormat&) const = default;
  [[nodiscard]] std::size_t hashCode() const;
  // "CurrencyFormat(code: NZD, symbol: NZ$)"; a missing code reads "null".
  [[nodiscard]] std::string toString() const;
};

// The symbol of the first currency whose code equals the trimmed code ignoring case; none for none, "" or an
// unknown code.
[[nodiscard]] std::optional<std::string> currencySymbolForCode(std::optional<std::string_view> code);

// The trimmed code ("" is none) with the trimmed symbol, else the code's symbol; none when there is no symbol.
[[nodiscard]] std::optional<CurrencyFormat> formatFromCurrency(std::optional<std::string_view> symbol,
                                                               std::optional<std::string_view> code);

// The first company among the user's entity roles with a usable currency, whatever the role's type or status.
[[nodiscard]] std::optional<CurrencyFormat> companyCurrencyForUser(const User* user);

// The given symbol and code, else the user's, else the user's first company's, else no code and "$".
[[nodiscard]] CurrencyFormat resolveCurrencyFormat(const User* user,
                                                   std::optional<std::string_view> currencySymbol = {},
                                                   std::optional<std::string_view> currency = {});

// resolveCurrencyFormat with the assessment's own symbol and code.
[[nodiscard]] CurrencyFormat resolveAssessmentCurrency(const Assessment* assessment, const User* user);

}  // namespace tessarel
