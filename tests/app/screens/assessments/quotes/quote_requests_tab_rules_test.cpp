// The texts and picks of the quote requests tab, without a window.

#include "app/screens/assessments/quotes/quote_requests_tab_rules.h"

#include <gtest/gtest.h>

namespace tessarel::quote_requests_tab_rules_test {
namespace {

// A total left out stays nullopt, which is different from 0 until combinedQuoteTotal adds it up.
AssessmentContractorQuote quote(std::string id, std::string request, ContractorQuoteStatus status,
                                std::optional<double> total = std::nullopt) {
  AssessmentContractorQuote made;
  made.id = std::move(id);
  made.quoteRequestId = std::move(request);
  made.status = status;
  made.totalAmount = total;
  return made;
}

TEST(QuoteRequestsTabRulesTest, CountsAreSingularForOneOnly) {
  EXPECT_EQ(quoteRequestCountText(0), "0 quote requests");
  EXPECT_EQ(quoteRequestCountText(1), "1 quote request");
  EXPECT_EQ(quoteRequestCountText(3), "3 quote requests");
  // "contractor" takes the plural for zero and for more than one, while "submitted" reads the same
  // for every count.
  EXPECT_EQ(quoteRequestTileSubtitle(1, 0), "1 contractor · 0 submitted");
  EXPECT_EQ(quoteRequestTileSubtitle(3, 2), "3 contractors · 2 submitted");
  EXPECT_EQ(quoteRequestTileSubtitle(0, 0), "0 contractors · 0 submitted");
  EXPECT_EQ(quoteCompareTitle(1), "Compare 1 quote");
  EXPECT_EQ(quoteCompareTitle(2), "Compare 2 quotes");
  EXPECT_EQ(quoteGroupTitle(""), "Quote request");
  EXPECT_EQ(quoteGroupTitle("Roof"), "Roof");
}

TEST(QuoteRequestsTabRulesTest, ADayReadsInLocalTimeAndNoneWithoutADate) {
  EXPECT_EQ(quoteDayText(std::nullopt), std::nullopt);
  // The inputs are built in local time, so the expected days hold in whatever zone the test runs.
  // One minute before midnight on 31 December would show a wrong day, and year, if the text were
  // made in a zone further east.
  EXPECT_EQ(quoteDayText(DateTime::local(2025, 3, 4, 10, 0)), "4 Mar 2025");
  EXPECT_EQ(quoteDayText(DateTime::local(2024, 12, 31, 23, 59)), "31 Dec 2024");
}

TEST(QuoteRequestsTabRulesTest, GroupsComeInFirstSeenOrderWithTheirQuotesInListOrder) {
  // r2 is seen first although it sorts after r1, so grouping by sorted id would fail here. Quote c
  // joins the r2 group made by a, even with r1's quote between them.
  const std::vector<QuoteGroup> groups = groupContractorQuotes({quote("a", "r2", ContractorQuoteStatus::open),
                                                                quote("b", "r1", ContractorQuoteStatus::open),
                                                                quote("c", "r2", ContractorQuoteStatus::submitted)});
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_EQ(groups[0].requestId, "r2");
  ASSERT_EQ(groups[0].quotes.size(), 2U);
  EXPECT_EQ(groups[0].quotes[0].id, "a");
  EXPECT_EQ(groups[0].quotes[1].id, "c");
  EXPECT_EQ(groups[1].requestId, "r1");
  EXPECT_TRUE(groupContractorQuotes({}).empty());
}

TEST(QuoteRequestsTabRulesTest, TheEffectiveSelectionIsTheStoredOneWhilePresentElseTheAppliedOne) {
  // Two quotes are applied, so the fallback has to choose: the first in list order, "app", is
  // expected rather than "app2".
  const QuoteGroup group{
      .requestId = "r",
      .quotes = {quote("open", "r", ContractorQuoteStatus::open), quote("sub", "r", ContractorQuoteStatus::submitted),
                 quote("app", "r", ContractorQuoteStatus::applied),
                 quote("app2", "r", ContractorQuoteStatus::applied)}};
  // The stored map goes from request id to quote id. A pick counts when its key is this group's
  // request and its quote is still in the group; otherwise the applied quote is used.
  struct Case {
    const char* label;
    std::map<std::string, std::string> stored;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"nothing stored: the first applied", {}, "app"},
      {"a stored pick wins", {{"r", "sub"}}, "sub"},
      {"a stored pick that left the group is ignored", {{"r", "gone"}}, "app"},
      {"another request's pick does not count", {{"other", "sub"}}, "app"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(effectiveQuoteSelection(group, {.selection = c.stored, .expanded = {}}), c.expected) << c.label;
  }
  // A submitted quote is not chosen by itself: with nothing stored and nothing applied, the group
  // has no selection.
  const QuoteGroup noneApplied{.requestId = "s", .quotes = {quote("x", "s", ContractorQuoteStatus::submitted)}};
  EXPECT_EQ(effectiveQuoteSelection(noneApplied, {}), std::nullopt);
}

TEST(QuoteRequestsTabRulesTest, PicksAddUpPerGroupWithAMissingTotalAsZero) {
  const std::vector<QuoteGroup> groups = groupContractorQuotes({
      quote("a1", "a", ContractorQuoteStatus::applied, 120.5),
      quote("a2", "a", ContractorQuoteStatus::submitted, 99),
      quote("b1", "b", ContractorQuoteStatus::submitted, 80),
      quote("c1", "c", ContractorQuoteStatus::submitted),
      quote("d1", "d", ContractorQuoteStatus::open, 5),
  });
  // Group a falls back to its applied quote and b uses the stored pick, giving 120.5 + 80 = 200.5.
  // Groups c and d have neither, so they add no quote.
  QuoteTabChoices choices{.selection = {{"b", "b1"}}, .expanded = {}};
  std::vector<AssessmentContractorQuote> picked = pickedQuotes(groups, choices);
  ASSERT_EQ(picked.size(), 2U);
  EXPECT_EQ(picked[0].id, "a1");
  EXPECT_EQ(picked[1].id, "b1");
  EXPECT_DOUBLE_EQ(combinedQuoteTotal(picked), 200.5);

  // The stored a2 now takes the place of the applied a1, and c1 is picked without a total: 99 + 80
  // + 0 = 179. The order of the picks follows the groups, not the order in which they were stored.
  choices.selection["a"] = "a2";
  choices.selection["c"] = "c1";
  picked = pickedQuotes(groups, choices);
  ASSERT_EQ(picked.size(), 3U);
  EXPECT_EQ(picked[0].id, "a2") << "the pick replaces only its own group's";
  EXPECT_EQ(picked[1].id, "b1");
  EXPECT_EQ(picked[2].id, "c1");
  EXPECT_DOUBLE_EQ(combinedQuoteTotal(picked), 179);
  // An open quote can't be selected and isn't picked by default; submitted and applied ones can be
  // selected.
  EXPECT_TRUE(pickedQuotes(groupContractorQuotes({quote("o", "r", ContractorQuoteStatus::open)}), {}).empty());
  EXPECT_TRUE(quoteSelectable(quote("s", "r", ContractorQuoteStatus::submitted)));
  EXPECT_TRUE(quoteSelectable(quote("s", "r", ContractorQuoteStatus::applied)));
  EXPECT_FALSE(quoteSelectable(quote("s", "r", ContractorQuoteStatus::open)));
}

}  // namespace
}  // namespace tessarel::quote_requests_tab_rules_test
