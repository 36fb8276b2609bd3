/*
 * Covers quote requests, their summaries, contractor quotes and quote lines. These records accept
 * alternative key spellings, settle which one wins, and write a single form back. Calendar days
 * and statuses are read leniently, but timestamps and identifiers of the wrong kind throw. Several
 * written values are derived or defaulted, so the output can hold keys that the input lacked.
 */
#include "shared/src/models/quote_request.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"
#include "shared/src/models/record_wire.h"

namespace tessarel::quote_request_test {
namespace {

TEST(QuoteRequestTest, UidBeatsIdAndANonTextUidFails) {
  // A null uid counts as absent and lets id through; with neither key the id is empty text. The
  // four record types must agree on this.
  const struct {
    const char* wire;
    const char* id;
  } cases[] = {
      {R"({"uid":"u","id":"i"})", "u"},
      {R"({"uid":null,"id":"i"})", "i"},
      {R"({})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(QuoteRequest::fromJson(Json::parse(c.wire)).id, c.id);
    EXPECT_EQ(QuoteLine::fromJson(Json::parse(c.wire)).id, c.id);
    EXPECT_EQ(ContractorQuote::fromJson(Json::parse(c.wire)).id, c.id);
    EXPECT_EQ(QuoteRequestSummary::fromJson(Json::parse(c.wire)).id, c.id);
  }
  // The usable id does not rescue a uid of the wrong type.
  EXPECT_THROW((void)QuoteRequest::fromJson(Json::parse(R"({"uid":1,"id":"i"})")), JsonTypeError);
}

TEST(QuoteRequestTest, ScopeLineItemsBeatLineItemsEvenWhenEmpty) {
  // Presence decides, not content: the empty scopeLineItems hides the one entry in lineItems. An
  // empty list is then left out of the output.
  const auto scoped = QuoteRequest::fromJson(Json::parse(R"({"scopeLineItems":[],"lineItems":[{"id":"l"}]})"));
  EXPECT_TRUE(scoped.lineItems.empty());
  EXPECT_FALSE(scoped.toJson().contains("lineItems"));
  const auto plain = QuoteRequest::fromJson(Json::parse(R"({"lineItems":[{"id":"l"}]})"));
  ASSERT_EQ(plain.lineItems.size(), 1u);
  EXPECT_EQ(plain.toJson()["lineItems"][0]["id"], "l");
}

TEST(QuoteRequestTest, StartDatesAreCalendarDaysOrNone) {
  // The day is taken as written, with no shift for the offset: 10:00+02:00 on 5 March stays 5
  // March. Surrounding blanks are dropped, but a lower-case t or a line break in the remainder
  // spoils the whole text. Days are checked against the calendar, so 29 February passes for 2024
  // and not for 2023.
  const struct {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"2024-03-05", CalendarDate{2024, 3, 5}},
      {" 2024-03-05T10:00:00+02:00 ", CalendarDate{2024, 3, 5}},
      {"2024-03-05 noon", CalendarDate{2024, 3, 5}},
      {"2024-02-29", CalendarDate{2024, 2, 29}},
      {"2024-02-30", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-3-5", std::nullopt},
      {"05/03/2024", std::nullopt},
      {"2024-03-05t10:00", std::nullopt},
      {"2024-03-05T10\n:00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QuoteRequest::parseDateOnly(c.text), c.date);
  }
  // An impossible start day is dropped without failing the request, and a fractional workPeriod
  // loses its fraction.
  const auto request = QuoteRequest::fromJson(Json::parse(R"({"ableToStartDate":"2024-02-30","workPeriod":10.7})"));
  EXPECT_EQ(request.ableToStartDate, std::nullopt);
  EXPECT_EQ(request.workPeriod, 10);
  EXPECT_EQ(QuoteRequest::formatDateOnly(CalendarDate{2024, 3, 5}), "2024-03-05");
}

TEST(QuoteRequestTest, StatusesFallBackToOpen) {
  EXPECT_EQ(QuoteRequestStatus::fromString("closed"), QuoteRequestStatus::closed);
  EXPECT_EQ(QuoteRequestStatus::fromString("done"), QuoteRequestStatus::open);
  EXPECT_EQ(ContractorQuoteStatus::fromString("Applied"), ContractorQuoteStatus::applied);
  EXPECT_EQ(QuoteRequestStatus(QuoteRequestStatus::open).toString(), "QuoteRequestStatus.open");
  EXPECT_EQ(QuoteRequest::fromJson(Json::parse(R"({"status":"Closed"})")).toJson()["status"], "CLOSED");
}

TEST(QuoteRequestTest, MissingDatesAreNowAndMalformedOnesFail) {
  // Taken before decoding, so a time filled in during the decode cannot be earlier. An exact
  // comparison would fail as the clock moves on.
  const auto before = localNow().microsecondsSinceEpoch();
  const auto request = QuoteRequest::fromJson(Json::parse(R"({"createdAt":""})"));
  EXPECT_GE(request.createdAt.microsecondsSinceEpoch(), before);
  EXPECT_GE(QuoteRequestSummary::fromJson(Json::object()).createdAt.microsecondsSinceEpoch(), before);
  EXPECT_THROW((void)QuoteRequest::fromJson(Json::parse(R"({"createdAt":"soon"})")), DateFormatError);
  EXPECT_THROW((void)ContractorQuote::fromJson(Json::parse(R"({"submittedAt":"soon"})")), DateFormatError);
}

TEST(QuoteRequestTest, ContractorQuotesWriteTheContactAsContactUID) {
  // The input spells the key contactUid, but the output uses contactUID. The nested line has no
  // source, which is why isAdHoc appears as true.
  const auto quote =
      ContractorQuote::fromJson(Json::parse(R"({"uid":"q","contactUid":"c9","quoteLines":[{"id":"l"}]})"));
  EXPECT_EQ(quote.contactUid, "c9");
  EXPECT_EQ(
      quote.toJson().dump(),
      R"({"id":"q","contractorName":"","status":"OPEN","quoteLines":[{"id":"l","sourceLineItemId":"","isAdHoc":true}],"contactUID":"c9"})");
  // With both spellings present, contactUID wins.
  EXPECT_EQ(ContractorQuote::fromJson(Json::parse(R"({"contactUID":"a","contactUid":"b"})")).contactUid, "a");
}

TEST(QuoteRequestTest, AQuoteLineIsAdHocExactlyWithoutASource) {
  // isAdHoc follows from whether a source is given, and the key read as sourceLineItemUID is
  // written as sourceLineItemId.
  const auto sourced = QuoteLine::fromJson(Json::parse(R"({"sourceLineItemUID":"li"})"));
  EXPECT_FALSE(sourced.isAdHoc);
  EXPECT_EQ(sourced.toJson().dump(), R"({"id":"","sourceLineItemId":"li","isAdHoc":false})");
  EXPECT_TRUE(QuoteLine::fromJson(Json::object()).isAdHoc);
  // Lines decoded from identical text compare unequal, so a line cannot be found again with ==
  // after a second decode; match on id for that.
  const QuoteLine a = QuoteLine::fromJson(Json::parse(R"({"id":"x"})"));
  const QuoteLine b = QuoteLine::fromJson(Json::parse(R"({"id":"x"})"));
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == a);
}

TEST(QuoteRequestTest, SummariesCountAndWriteEveryField) {
  // A whole-valued 3.0 is accepted as a count and written as 3, and the missing submittedCount is
  // written as 0.
  const auto summary = QuoteRequestSummary::fromJson(
      Json::parse(R"({"id":"s","title":"Roof","contractorCount":3.0,"createdAt":"2024-05-01T10:00:00Z"})"));
  EXPECT_EQ(summary.contractorCount, 3);
  EXPECT_EQ(
      summary.toJson().dump(),
      R"({"id":"s","title":"Roof","status":"OPEN","createdAt":"2024-05-01T10:00:00.000Z","contractorCount":3,"submittedCount":0})");
  // Empty notes are kept as empty text and not treated as unset.
  const auto notes = QuoteRequest::fromJson(Json::parse(R"({"notes":""})"));
  EXPECT_EQ(notes.toJson()["notes"], "");
}

}  // namespace
}  // namespace tessarel::quote_request_test
