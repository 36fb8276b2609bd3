/*
 * Chooses the currency code and symbol with which to show an amount. Candidates are tried from the
 * most specific to the most general: explicit values, the user's own, then those of the user's
 * entities. Each candidate passes through formatFromCurrency, which either yields a complete
 * format or lets the search go on.
 */
#include "shared/src/models/currency_format.h"

#include <functional>

#include "shared/src/models/assessment.h"
#include "shared/src/models/currency.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

// The view points into the given string, which must outlive it.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

}  // namespace

// A missing code counts as 0, so formats with only a symbol still hash by that symbol.
std::size_t CurrencyFormat::hashCode() const {
  const std::size_t codeHash = code ? std::hash<std::string>()(*code) : 0;
  return codeHash * 31 + std::hash<std::string>()(symbol);
}

std::string CurrencyFormat::toString() const {
  return "CurrencyFormat(code: " + code.value_or("null") + ", symbol: " + symbol + ")";
}

std::optional<std::string> currencySymbolForCode(std::optional<std::string_view> code) {
  if (!code) return std::nullopt;
  // Codes are upper-case ASCII, so comparing in upper case is comparing without regard to case.
  const std::string wanted = upperText(trimText(*code));
  if (wanted.empty()) return std::nullopt;
  // Unlike Currency::fromString, an unknown code gives none here, so callers can try another
  // source.
  for (const Currency currency : Currency::values()) {
    if (currency.code() == wanted) return std::string(currency.symbol());
  }
  return std::nullopt;
}

// A given symbol wins and is not checked against the code; blank text counts as missing. For no
// symbol and " nzd ", the result is code "nzd" and symbol "NZ$".
std::optional<CurrencyFormat> formatFromCurrency(std::optional<std::string_view> symbol,
                                                 std::optional<std::string_view> code) {
  std::optional<std::string> trimmedCode;
  if (code && !trimText(*code).empty()) trimmedCode = std::string(trimText(*code));
  std::optional<std::string> trimmedSymbol;
  if (symbol && !trimText(*symbol).empty()) trimmedSymbol = std::string(trimText(*symbol));
  if (!trimmedSymbol) trimmedSymbol = currencySymbolForCode(view(trimmedCode));
  if (!trimmedSymbol) return std::nullopt;
  return CurrencyFormat{std::move(trimmedCode), std::move(*trimmedSymbol)};
}

std::optional<CurrencyFormat> companyCurrencyForUser(const User* user) {
  if (!user) return std::nullopt;
  for (const auto& role : user->entityRoles) {
    // Roles are tried in order, and one without an entity or a usable currency is passed over.
    if (!role || !role->entity) continue;
    if (auto format = formatFromCurrency(view(role->entity->currencySymbol), view(role->entity->currency))) {
      return format;
    }
  }
  return std::nullopt;
}

CurrencyFormat resolveCurrencyFormat(const User* user, std::optional<std::string_view> currencySymbol,
                                     std::optional<std::string_view> currency) {
  if (auto format = formatFromCurrency(currencySymbol, currency)) return std::move(*format);
  if (user) {
    if (auto format = formatFromCurrency(view(user->currencySymbol), view(user->currency))) return std::move(*format);
  }
  // Needs no null check, as a null user gives none.
  if (auto format = companyCurrencyForUser(user)) return std::move(*format);
  return CurrencyFormat{};
}

CurrencyFormat resolveAssessmentCurrency(const Assessment* assessment, const User* user) {
  if (!assessment) return resolveCurrencyFormat(user);
  return resolveCurrencyFormat(user, view(assessment->currencySymbol), view(assessment->currency));
}

}  // namespace tessarel
