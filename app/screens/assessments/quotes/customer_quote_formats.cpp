/*
 * Turns the raw fields of a customer quote into display text and colours, and decides which
 * actions a status allows. The functions share no state and can be called in any order. Money text
 * is built in layers: customerQuoteRevisionLine calls customerQuoteAmount, which puts the symbol
 * picked from the currency code before the formatted number.
 */
#include "app/screens/assessments/quotes/customer_quote_formats.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/services/line_items/line_items_components.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {

std::string customerQuoteCurrencySymbol(const std::optional<std::string>& currency) {
  std::string code = currency.value_or("");
  // The unsigned char parameter matters: std::toupper is undefined for a negative char, which a
  // byte of non-ASCII text can be.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  if (code == "EUR") return "€";
  if (code == "GBP") return "£";
  return "$";
}

std::string customerQuoteAmount(const std::optional<std::string>& currency, double amount) {
  return customerQuoteCurrencySymbol(currency) + LineItemsComponents::formatCost(amount);
}

std::string customerQuoteDate(const DateTime& time) {
  const gint64 micros = time.microsecondsSinceEpoch();
  // Stays null for a time that is not UTC, and that null is what selects the local branch below.
  GDateTime* epoch = time.isUtc() ? g_date_time_new_utc(1970, 1, 1, 0, 0, 0) : nullptr;
  GDateTime* moment = nullptr;
  if (epoch) {
    // Times before 1970 work too, as their count is negative: -1 gives 1969-12-31.
    moment = g_date_time_add(epoch, micros);
    g_date_time_unref(epoch);
  } else {
    // The count runs from the UTC epoch, so the sum is made in UTC and converted afterwards.
    // Adding to a local midnight would be off by the zone's offset.
    GDateTime* utc = g_date_time_new_from_unix_utc(0);
    GDateTime* shifted = g_date_time_add(utc, micros);
    moment = g_date_time_to_local(shifted);
    g_date_time_unref(shifted);
    g_date_time_unref(utc);
  }
  if (!moment) return "—";
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", g_date_time_get_year(moment), g_date_time_get_month(moment),
                g_date_time_get_day_of_month(moment));
  g_date_time_unref(moment);
  return text;
}

std::string customerQuoteCountText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " customer quote" : " customer quotes");
}

std::string customerQuoteScopeText(std::size_t count) {
  return "Scope · " + std::to_string(count) + (count == 1 ? " line item" : " line items");
}

// CustomerQuotesTab::showList builds the same wording itself to style the amount apart, so a
// change here needs one there.
std::string customerQuoteRevisionLine(const CustomerQuoteSummary& summary) {
  std::string line = "Rev " + std::to_string(summary.revision);
  if (summary.totalAmount) line += " · " + customerQuoteAmount(summary.currency, *summary.totalAmount);
  return line;
}

CustomerQuoteStatusColors customerQuoteStatusColors(CustomerQuoteStatus status, const ColorScheme& scheme) {
  switch (status) {
    case CustomerQuoteStatus::sent:
      return {scheme.primary, scheme.primaryContainer};
    case CustomerQuoteStatus::accepted:
      return {scheme.tertiary, scheme.tertiaryContainer};
    case CustomerQuoteStatus::declined:
      return {scheme.error, scheme.errorContainer};
    default:
      return {scheme.onSurfaceVariant, scheme.surfaceContainerHighest};
  }
}

CustomerQuoteActions customerQuoteActions(CustomerQuoteStatus status) {
  switch (status) {
    case CustomerQuoteStatus::sent:
      return {.card = true, .resend = true, .revise = true, .cancel = true};
    case CustomerQuoteStatus::accepted:
    case CustomerQuoteStatus::declined:
      return {.card = true, .revise = true};
    default:
      return {};
  }
}

}  // namespace tessarel
