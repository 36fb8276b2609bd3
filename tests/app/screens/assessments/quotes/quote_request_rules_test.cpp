/*
 * Checks the wording and pricing rules for a quote request by calling the rule functions directly,
 * with no window or backend. Two small builders make scope items and quote lines; quoteSubmission
 * lays the lines over the scope, and the flattened rows it returns are compared in order with
 * tables worked out by hand. A further table pairs the async state on screen with the next one to
 * settle when a reload may leave the page alone. The tests share no state, so they can run in any
 * order.
 */
#include "app/screens/assessments/quotes/quote_request_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel::quote_request_rules_test {
namespace {

// A name of nullopt is what brings out the "Unnamed group" and "Unnamed item" labels. Children are
// held by shared pointer, so a test can change the tree after building it, which the
// self-containing group below relies on.
std::shared_ptr<LineItem> quoteRequestRulesItem(const std::string& id, std::optional<std::string> name,
                                                std::vector<std::shared_ptr<LineItem>> children = {},
                                                std::optional<double> quantity = std::nullopt) {
  auto made = std::make_shared<LineItem>(id);
  made->name = std::move(name);
  made->childLineItems = std::move(children);
  made->quantity = quantity;
  return made;
}

// The source id ties a quote line to the scope item with the same id. Unit price, quantity and
// total stay optional because a missing one changes both the price text and the amount, as the
// expected rows show.
QuoteLine quoteRequestRulesLine(const std::string& source, std::optional<double> unit,
                                std::optional<double> quantity = std::nullopt,
                                std::optional<double> total = std::nullopt, bool adHoc = false) {
  QuoteLine made;
  made.sourceLineItemId = source;
  made.unitPrice = unit;
  made.quantity = quantity;
  made.totalPrice = total;
  made.isAdHoc = adHoc;
  return made;
}

TEST(QuoteRequestRulesTest, TextsCountInTheSingularOnlyForOne) {
  EXPECT_EQ(quoteRequestLineItemCount(1), "1 line item");
  EXPECT_EQ(quoteRequestLineItemCount(5), "5 line items");
  EXPECT_EQ(quoteRequestWorkPeriodText(1), "Work period: 1 day");
  EXPECT_EQ(quoteRequestWorkPeriodText(4), "Work period: 4 days");
  EXPECT_EQ(quoteRequestStartText({2025, 2, 3}), "Able to start: 3 Feb 2025");
  // Money has two decimals and no thousands separator, while a quantity drops decimals it doesn't
  // need: 2.0 reads "2" but 2.25 stays "2.25".
  EXPECT_EQ(quoteMoney("$", 1234.5), "$1234.50");
  EXPECT_EQ(quoteQuantity(2.0), "2");
  EXPECT_EQ(quoteQuantity(2.25), "2.25");
  EXPECT_EQ(quoteInviteSubject("", "Roof repairs"), "Quote request: Roof repairs");
  EXPECT_EQ(quoteInviteSubject("Price our roof", "Roof repairs"), "Price our roof");
}

TEST(QuoteRequestRulesTest, TheTitleIsTheSummarysEvenEmptyThenTheRequestsThenAFallback) {
  QuoteRequest request;
  request.title = "Loaded";
  // An engaged but empty summary title still wins over "Loaded"; it takes nullopt to fall through
  // to the request, and a null request as well to reach the fallback.
  EXPECT_EQ(quoteRequestPageTitle(std::string(), &request), "");
  EXPECT_EQ(quoteRequestPageTitle(std::string("Summary"), &request), "Summary");
  EXPECT_EQ(quoteRequestPageTitle(std::nullopt, &request), "Loaded");
  EXPECT_EQ(quoteRequestPageTitle(std::nullopt, nullptr), "Quote Request");
}

TEST(QuoteRequestRulesTest, OnlyAReloadCarryingTheRequestOnScreenKeepsThePageAsItIs) {
  using Detail = platform::AsyncValue<QuoteRequest>;
  QuoteRequest shownRequest;
  shownRequest.id = "qr-1";
  shownRequest.title = "Painting";
  shownRequest.lineItems = {quoteRequestRulesItem("l-1", "Walls")};
  ContractorQuote quote;
  quote.id = "cq-a";
  quote.contractorName = "Ace";
  quote.status = ContractorQuoteStatus::submitted;
  shownRequest.contractorQuotes = {quote};
  // Changing the status of one contractor quote is enough to make this copy count as another
  // request, although its id and title are the same.
  QuoteRequest changed = shownRequest;
  changed.contractorQuotes[0].status = ContractorQuoteStatus::applied;
  const Detail data = Detail::data(shownRequest);
  // The error state is made from the data state and keeps its request, so a reload that starts
  // from it still has something to compare with what is shown.
  const Detail failed = data.asError(platform::AsyncError{std::make_exception_ptr(std::runtime_error("down")), {}});
  struct Case {
    const char* what;
    std::optional<Detail> shown;
    Detail next;
    bool kept;
  };
  // The page is kept when the next state is loading and carries a request equal to the one shown.
  // Finished data is not kept even when equal, since the page must leave its reloading state, and
  // two bare loading states don't match because neither holds a request.
  const std::vector<Case> cases = {
      {"a reload of the request on screen", data, data.asLoading(), true},
      {"a retry of that reload", data.asLoading(), data.asLoading(), true},
      {"a reload after a failed one, which still shows the request", failed, failed.asLoading(), true},
      {"nothing shown yet", std::nullopt, data.asLoading(), false},
      {"the first load", Detail::loading(), Detail::loading(), false},
      {"the data a reload brings, even the same", data.asLoading(), data, false},
      {"a failure after the reload", data.asLoading(), failed, false},
      {"a reload carrying another request", data, Detail::data(changed).asLoading(), false},
      {"a reload that carries no request", data, Detail::loading(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(quoteRequestReloadKeepsShown(c.shown, c.next), c.kept) << c.what;
}

TEST(QuoteRequestRulesTest, TheApplyQuestionNamesTheQuoteAppliedSoFar) {
  QuoteRequest request;
  ContractorQuote a;
  a.id = "a";
  a.contractorName = "Ace";
  a.status = ContractorQuoteStatus::submitted;
  // Copied from Ace, so both quotes are submitted and differ just in id and name; no quote is
  // applied for the first question.
  ContractorQuote b = a;
  b.id = "b";
  b.contractorName = "Best";
  request.contractorQuotes = {a, b};
  const QuoteApplyQuestion first = quoteApplyQuestion(request, b);
  EXPECT_EQ(first.title, "Apply quote?");
  EXPECT_EQ(first.message,
            "This will update the parent assessment's line item prices with Best's submitted prices. This cannot be "
            "undone.");
  // Marks Ace as applied inside the request. Asking about Best now has a quote to displace, so the
  // message names Ace in place of the "cannot be undone" sentence.
  request.contractorQuotes[0].status = ContractorQuoteStatus::applied;
  EXPECT_EQ(quoteApplyQuestion(request, b).message,
            "This will update the parent assessment's line item prices with Best's submitted prices. Ace will no "
            "longer be marked as applied.");
  // The quote asked about is itself the applied one, which switches title, button and message to
  // the reapply wording and displaces nobody.
  const QuoteApplyQuestion again = quoteApplyQuestion(request, request.contractorQuotes[0]);
  EXPECT_EQ(again.title, "Reapply quote?");
  EXPECT_EQ(again.confirmLabel, "Reapply");
  EXPECT_EQ(again.message, "This will re-write the parent assessment's line item prices with Ace's submitted prices.");
  EXPECT_TRUE(quoteRequestHasSubmission(request));
}

TEST(QuoteRequestRulesTest, AGroupThatLeadsBackToItselfIsShownOnceMoreAsALeafAndCountsOnlyItsOwnLine) {
  const std::shared_ptr<LineItem> group = quoteRequestRulesItem("g", "Roof", {quoteRequestRulesItem("l1", "Sheets")});
  // The group now holds a pointer to itself, so a walk without a guard would not end.
  group->childLineItems.push_back(group);
  ContractorQuote quote;
  quote.quoteLines = {quoteRequestRulesLine("l1", 12.5)};
  const QuoteSubmission made = quoteSubmission({group}, quote, "$");
  // Breaks the cycle of shared pointers, which would otherwise keep the group and its child alive
  // after the test. The rows are compared afterwards, so they must not depend on the children
  // still being there.
  group->childLineItems.clear();
  using Kind = QuoteSubmissionRow::Kind;
  // The group's $12.50 is the Sheets line counted once. Its second appearance is a leaf with
  // dashes because no quote line names "g" itself.
  const std::vector<QuoteSubmissionRow> rows = {
      {Kind::group, 0, "Roof", std::nullopt, "", "$12.50"},
      {Kind::leaf, 1, "Sheets", std::nullopt, "$12.50", "$12.50"},
      {Kind::leaf, 1, "Roof", std::nullopt, "—", "—"},
  };
  // A fatal check, since the loop below indexes made.scope by the expected size.
  ASSERT_EQ(made.scope.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(made.scope[i], rows[i]) << "row " << i;
}

TEST(QuoteRequestRulesTest, TheSubmissionLaysThePricesOverTheScope) {
  // Rows come out depth first, parent before children: g at depth 0, then l1, l2 and g2 at 1, l3
  // at 2, and l4 back at 0.
  const std::vector<std::shared_ptr<LineItem>> scope = {
      quoteRequestRulesItem("g", std::nullopt,
                            {quoteRequestRulesItem("l1", "Sheets", {}, 3), quoteRequestRulesItem("l2", "Flashing"),
                             quoteRequestRulesItem("g2", "Inner", {quoteRequestRulesItem("l3", std::nullopt)})}),
      quoteRequestRulesItem("l4", "Gutters", {}, 5)};
  ContractorQuote quote;
  QuoteLine adHoc = quoteRequestRulesLine("", 40, 2);
  adHoc.name = "Skip bin";
  adHoc.description = "  ";
  // These lines cover the ways to an amount: l1 has a unit price alone, l3 gives 10 × 2.25 =
  // 22.50, and l4 has no unit price but a total of 99, which is taken as it stands. Since l4 is
  // also flagged ad hoc, it shows both in the scope and, having no name, as "Additional item".
  quote.quoteLines = {quoteRequestRulesLine("l1", 12.5), quoteRequestRulesLine("l3", 10, 2.25), adHoc,
                      quoteRequestRulesLine("l4", std::nullopt, 2, 99, true)};
  // Inclusions and exclusions are trimmed, and one that is blank after trimming becomes nullopt;
  // notes keep their leading spaces.
  quote.inclusions = "  Scaffold \n";
  quote.exclusions = "   ";
  quote.notes = "  as discussed";
  // The total shown is this figure, not a sum of the rows: 35 + 99 + 80 would give $214.00, yet
  // "Total: $2.00" is expected.
  quote.totalAmount = 2.0;
  const QuoteSubmission made = quoteSubmission(scope, quote, "$");
  using Kind = QuoteSubmissionRow::Kind;
  const std::vector<QuoteSubmissionRow> rows = {
      // the leaf sums: 12.50 (unit price, no quantity of its own) + 0 + 22.50
      {Kind::group, 0, "Unnamed group", std::nullopt, "", "$35.00"},
      // the scope's quantity is shown, the total uses the line's own only
      {Kind::leaf, 1, "Sheets", std::nullopt, "$12.50 × 3", "$12.50"},
      {Kind::leaf, 1, "Flashing", std::nullopt, "—", "—"},
      {Kind::group, 1, "Inner", std::nullopt, "", "$22.50"},
      {Kind::leaf, 2, "Unnamed item", std::nullopt, "$10.00 × 2.25", "$22.50"},
      {Kind::leaf, 0, "Gutters", std::nullopt, "—", "$99.00"},
  };
  EXPECT_FALSE(made.noLines);
  ASSERT_EQ(made.scope.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(made.scope[i], rows[i]) << "row " << i;
  ASSERT_EQ(made.additional.size(), 2U);
  EXPECT_EQ(made.additional[0],
            (QuoteSubmissionRow{Kind::additional, 0, "Skip bin", std::nullopt, "$40.00 × 2", "$80.00"}));
  EXPECT_EQ(made.additional[1].label, "Additional item");
  EXPECT_EQ(made.inclusions, "Scaffold");
  EXPECT_EQ(made.exclusions, std::nullopt);
  EXPECT_EQ(made.notes, "  as discussed");
  EXPECT_EQ(made.total, "Total: $2.00");

  // A quote without lines gives no scope rows at all, rather than a list of unpriced items, and
  // sets noLines for the caller to act on.
  const QuoteSubmission none = quoteSubmission(scope, ContractorQuote(), "$");
  EXPECT_TRUE(none.noLines);
  EXPECT_TRUE(none.scope.empty());
}

}  // namespace
}  // namespace tessarel::quote_request_rules_test
