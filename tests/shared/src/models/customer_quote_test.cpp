/*
 * Checks decoding and writing of customer quotes and their summaries, including defaults, status
 * parsing and refused types. Expected output is compared as dumped JSON, so it also fixes which
 * keys are written and in what order.
 */
#include "shared/src/models/customer_quote.h"

#include <gtest/gtest.h>

namespace tessarel::customer_quote_test {
namespace {

CustomerQuote customerQuoteDecode(const char* wire) { return CustomerQuote::fromJson(Json::parse(wire)); }

TEST(CustomerQuoteTest, DefaultsAreWrittenWhereTheyAreAlwaysWritten) {
  // When both keys are present "uid" wins over "id", so the quote is written with id "q". The
  // empty lineItems list is not written.
  const CustomerQuote quote =
      customerQuoteDecode(R"({"uid":"q","id":"i","createdAt":"2024-05-01T10:00:00Z","lineItems":[]})");
  EXPECT_EQ(
      quote.toJson().dump(),
      R"({"id":"q","title":"","status":"DRAFT","customerName":"","revision":1,"createdAt":"2024-05-01T10:00:00.000Z"})");
  EXPECT_EQ(customerQuoteDecode(R"({"revision":2.0})").revision, 2);
  EXPECT_EQ(customerQuoteDecode(R"({"taxRate":15})").taxRate, 15.0);
  // The map has 18 entries for the same quote whose JSON above has only six keys.
  EXPECT_EQ(quote.toMap().size(), 18u);
}

TEST(CustomerQuoteTest, StatusesParseInAnyCaseAndFallBackToDraft) {
  EXPECT_EQ(CustomerQuoteStatus::fromString("superseded"), CustomerQuoteStatus::superseded);
  EXPECT_EQ(CustomerQuoteStatus::fromString("lost"), CustomerQuoteStatus::draft);
  EXPECT_EQ(CustomerQuoteStatus::fromString(std::nullopt), CustomerQuoteStatus::draft);
  EXPECT_EQ(CustomerQuoteStatus(CustomerQuoteStatus::cancelled).toString(), "CustomerQuoteStatus.cancelled");
}

TEST(CustomerQuoteTest, MistypedValuesFail) {
  // Numeric text is no substitute for a number here: "2" and "9" both fail. A list of the wrong
  // shape, or with an element that isn't an object, fails as well.
  const char* const wires[] = {R"({"customerName":1})", R"({"revision":"2"})", R"({"totalAmount":"9"})",
                               R"({"lineItems":{}})", R"({"files":[1]})"};
  for (const char* wire : wires) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)customerQuoteDecode(wire), JsonTypeError);
  }
  // The type is right but the text isn't a date, so the error is a DateFormatError and the case
  // stands outside the loop.
  EXPECT_THROW((void)customerQuoteDecode(R"({"sentAt":"later"})"), DateFormatError);
}

TEST(CustomerQuoteTest, ASummaryCarriesNoListsOrLink) {
  const auto summary = CustomerQuoteSummary::fromJson(Json::parse(
      R"({"id":"s","customerEmail":"c@x","status":"SENT","createdAt":"2024-05-01T10:00:00Z","link":"https://x"})"));
  EXPECT_EQ(
      summary.toJson().dump(),
      R"({"id":"s","title":"","customerName":"","customerEmail":"c@x","status":"SENT","revision":1,"createdAt":"2024-05-01T10:00:00.000Z"})");
}

}  // namespace
}  // namespace tessarel::customer_quote_test
