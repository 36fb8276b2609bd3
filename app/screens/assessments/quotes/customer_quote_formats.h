#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "shared/src/models/customer_quote.h"
#include "shared/src/theme/color.h"

namespace tessarel {

struct ColorScheme;

// "€" for EUR, "£" for GBP (any case), "$" for every other code and for none.
[[nodiscard]] std::string customerQuoteCurrencySymbol(const std::optional<std::string>& currency);
// The symbol, then the amount as "#,##0.00": GBP 1234.5 reads "£1,234.50".
[[nodiscard]] std::string customerQuoteAmount(const std::optional<std::string>& currency, double amount);
// Year-month-day of the time as it was decoded (a UTC time in UTC), with no conversion to local time: "2025-03-07".
[[nodiscard]] std::string customerQuoteDate(const DateTime& time);
// "1 customer quote", "0 customer quotes".
[[nodiscard]] std::string customerQuoteCountText(std::size_t count);
// "Scope · 1 line item", "Scope · 3 line items".
[[nodiscard]] std::string customerQuoteScopeText(std::size_t count);
// "Rev 2", then " · " and the amount when the quote has a total.
[[nodiscard]] std::string customerQuoteRevisionLine(const CustomerQuoteSummary& summary);

// The status chip's text and fill colours, from the scheme's roles.
struct CustomerQuoteStatusColors {
  Color text;
  Color background;
};
[[nodiscard]] CustomerQuoteStatusColors customerQuoteStatusColors(CustomerQuoteStatus status,
                                                                  const ColorScheme& scheme);

// What the actions card offers for a status: SENT all three, ACCEPTED and DECLINED a modification only, the rest
// no card.
struct CustomerQuoteActions {
  bool card = false;
  bool resend = false;
  bool revise = false;
  bool cancel = false;

  bool operator==(const CustomerQuoteActions&) const = default;
};
[[nodiscard]] CustomerQuoteActions customerQuoteActions(CustomerQuoteStatus status);

}  // namespace tessarel
