// The quote history cards' texts and colours without a window.

#include "shared/src/widgets/crm/contact_quote_history_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

QuoteLine quoteLine(const Json& object) { return QuoteLine::fromJson(object); }

TEST(ContactQuoteHistoryRulesTest, StatusesTitlesDatesAndCounts) {
  // Matching is case-sensitive: "submitted" gets the muted tone and keeps its spelling, as does
  // any status listed here without a tone of its own. An empty status shows a dash, so the badge
  // is never blank.
  const std::vector<std::tuple<std::string, ContactQuoteStatusTone, std::string>> statuses{
      {"APPLIED", ContactQuoteStatusTone::applied, "APPLIED"},
      {"SUBMITTED", ContactQuoteStatusTone::submitted, "SUBMITTED"},
      {"DECLINED", ContactQuoteStatusTone::muted, "DECLINED"},
      {"submitted", ContactQuoteStatusTone::muted, "submitted"},
      {"", ContactQuoteStatusTone::muted, "\u2014"},
  };
  for (const auto& [status, tone, text] : statuses) {
    EXPECT_EQ(contactQuoteStatusTone(status), tone) << status;
    EXPECT_EQ(contactQuoteStatusText(status), text) << status;
  }
  EXPECT_EQ(contactQuoteSubmittedText(DateTime::parse("2025-03-07T12:00:00")), "Submitted 2025-03-07");
  EXPECT_EQ(contactQuoteSubmittedText(std::nullopt), "Submitted \u2014");
  EXPECT_EQ(contactQuoteLineCountText(1), "1 line item");
  EXPECT_EQ(contactQuoteLineCountText(3), "3 line items");
  // An entry without a title falls back to a general one.
  EXPECT_EQ(contactQuoteTitle(ContactQuoteHistoryEntry::fromJson(Json::object())), "Quote request");
  EXPECT_EQ(contactQuoteTitle(ContactQuoteHistoryEntry::fromJson(Json{{"quoteRequestTitle", "Roof"}})), "Roof");
}

TEST(ContactQuoteHistoryRulesTest, LinesAreNamedByTheirKindWithoutANameAndBlankTermsShowNone) {
  // A line's own name wins; without one, the presence of a source line decides between the two
  // general names.
  EXPECT_EQ(contactQuoteLineName(quoteLine(Json::object())), "Additional item") << "no source: ad hoc";
  EXPECT_EQ(contactQuoteLineName(quoteLine(Json{{"sourceLineItemId", "li-1"}})), "Scope item");
  EXPECT_EQ(contactQuoteLineName(quoteLine(Json{{"sourceLineItemUID", "li-1"}, {"name", "Tiles"}})), "Tiles");
  EXPECT_TRUE(quoteLine(Json::object()).isAdHoc);

  struct Case {
    Json entry;
    std::optional<std::string> inclusions;
    std::optional<std::string> exclusions;
  };
  // Terms are trimmed first and then dropped if nothing is left: " Scaffold " becomes "Scaffold",
  // while a lone line break counts as no exclusions.
  for (const Case& each :
       {Case{Json{{"inclusions", "   "}}, std::nullopt, std::nullopt}, Case{Json::object(), std::nullopt, std::nullopt},
        Case{Json{{"inclusions", " Scaffold "}, {"exclusions", "\n"}}, "Scaffold", std::nullopt},
        Case{Json{{"exclusions", "Battens"}}, std::nullopt, "Battens"}}) {
    const ContactQuoteTerms terms = contactQuoteTerms(ContactQuoteHistoryEntry::fromJson(each.entry));
    EXPECT_EQ(terms.inclusions, each.inclusions) << each.entry.dump();
    EXPECT_EQ(terms.exclusions, each.exclusions) << each.entry.dump();
    // One remaining term is enough for any() to be true; blank text on its own must not make it
    // so.
    EXPECT_EQ(terms.any(), each.inclusions || each.exclusions) << each.entry.dump();
  }
}

}  // namespace
}  // namespace tessarel
