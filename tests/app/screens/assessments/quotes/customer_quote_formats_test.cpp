/*
 * Pins the text, action and colour helpers behind the customer quotes list to literal results. The
 * tests call the helpers directly with plain values, with no window, backend or shared state, so
 * they can run in any order. Expected texts are written out in full rather than computed, so a
 * change of wording, grouping or rounding shows up here first.
 */
#include "app/screens/assessments/quotes/customer_quote_formats.h"

#include <gtest/gtest.h>

#include "shared/src/theme/app_theme.h"

namespace tessarel::customer_quote_formats_test {
namespace {

TEST(CustomerQuoteFormatsTest, AmountsTakeEuroPoundOrDollarAndAreGrouped) {
  // The code is matched in either letter case. NZD, AUD, USD and a missing code share the plain
  // dollar sign, so the amount alone does not tell those currencies apart.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"eur", "€12.00"}, {"EUR", "€12.00"}, {"GBP", "£12.00"},        {"NZD", "$12.00"},
      {"AUD", "$12.00"}, {"USD", "$12.00"}, {std::nullopt, "$12.00"}, {"", "$12.00"},
  };
  for (const auto& [currency, shown] : cases)
    EXPECT_EQ(customerQuoteAmount(currency, 12), shown) << currency.value_or("none");
  EXPECT_EQ(customerQuoteAmount("GBP", 1234.5), "£1,234.50");
  EXPECT_EQ(customerQuoteAmount("AUD", 1234567.0), "$1,234,567.00");
}

TEST(CustomerQuoteFormatsTest, DatesAreTheDecodedDayWithoutLocalConversion) {
  EXPECT_EQ(customerQuoteDate(DateTime::parse("2025-03-07T23:30:00Z")), "2025-03-07");
  // 23:30 at five hours behind UTC is 04:30 UTC on the next day, so the day shown moves from the
  // 7th to the 8th.
  EXPECT_EQ(customerQuoteDate(DateTime::parse("2025-03-07T23:30:00-05:00")), "2025-03-08") << "as UTC";
  EXPECT_EQ(customerQuoteDate(DateTime::parse("2025-01-02T00:10:00")), "2025-01-02") << "local stays local";
}

TEST(CustomerQuoteFormatsTest, CountsAndTheRevisionLine) {
  EXPECT_EQ(customerQuoteCountText(1), "1 customer quote");
  EXPECT_EQ(customerQuoteCountText(0), "0 customer quotes");
  EXPECT_EQ(customerQuoteScopeText(1), "Scope · 1 line item");
  EXPECT_EQ(customerQuoteScopeText(4), "Scope · 4 line items");
  CustomerQuoteSummary summary;
  // The total is still unset here, so the line stops after the revision, with no separator left
  // hanging.
  summary.revision = 2;
  EXPECT_EQ(customerQuoteRevisionLine(summary), "Rev 2");
  summary.totalAmount = 1234.5;
  EXPECT_EQ(customerQuoteRevisionLine(summary), "Rev 2 · $1,234.50");
}

TEST(CustomerQuoteFormatsTest, ActionsAndColoursFollowTheStatus) {
  using S = CustomerQuoteStatus;
  EXPECT_EQ(customerQuoteActions(S::sent), (CustomerQuoteActions{true, true, true, true}));
  // The flags not named keep their defaults, so the comparison also fails if an accepted quote
  // gains another action.
  EXPECT_EQ(customerQuoteActions(S::accepted), (CustomerQuoteActions{.card = true, .revise = true}));
  EXPECT_EQ(customerQuoteActions(S::declined), (CustomerQuoteActions{.card = true, .revise = true}));
  for (S none : {S::draft, S::superseded, S::cancelled}) EXPECT_EQ(customerQuoteActions(none), CustomerQuoteActions{});
  // Colours are compared with roles of the real theme's scheme, so a new palette does not break
  // the test but a swapped role does.
  const ColorScheme scheme = AppTheme::getTheme(std::nullopt, std::nullopt, false, 1.0).colorScheme;
  EXPECT_EQ(customerQuoteStatusColors(S::sent, scheme).text, scheme.primary);
  EXPECT_EQ(customerQuoteStatusColors(S::accepted, scheme).background, scheme.tertiaryContainer);
  EXPECT_EQ(customerQuoteStatusColors(S::declined, scheme).text, scheme.error);
  EXPECT_EQ(customerQuoteStatusColors(S::cancelled, scheme).background, scheme.surfaceContainerHighest);
}

}  // namespace
}  // namespace tessarel::customer_quote_formats_test
