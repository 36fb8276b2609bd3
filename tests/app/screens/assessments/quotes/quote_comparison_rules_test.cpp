/*
 * Checks the pure rules of the side-by-side comparison without a window: which quotes become
 * columns, which rows the scope tree gives, and what the cells, subtotals and footer say. Small
 * builders make items, lines and quotes. Prices go through an index built from the columns, which
 * is then asked by quote id and item id, while subtotals take a map of one contractor's lines by
 * item id. Amounts are compared in whole cents, so bids that read the same count as equal.
 */
#include "app/screens/assessments/quotes/quote_comparison_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "shared/src/models/line_item.h"

namespace tessarel::quote_comparison_rules_test {
namespace {

// Children are shared pointers, so one item can stand in several places of a tree, even below
// itself.
std::shared_ptr<LineItem> item(const std::string& id, std::vector<std::shared_ptr<LineItem>> children = {}) {
  auto made = std::make_shared<LineItem>(id);
  made->childLineItems = std::move(children);
  return made;
}

// The optional numbers come in the order unit price, quantity, total price. One left out is unset,
// which is not the same as zero.
QuoteLine line(const std::string& source, std::optional<double> unit, std::optional<double> quantity = std::nullopt,
               std::optional<double> total = std::nullopt) {
  QuoteLine made;
  made.sourceLineItemId = source;
  made.unitPrice = unit;
  made.quantity = quantity;
  made.totalPrice = total;
  made.isAdHoc = false;
  return made;
}

ContractorQuote quote(const std::string& id, ContractorQuoteStatus status, std::vector<QuoteLine> lines = {}) {
  ContractorQuote made;
  made.id = id;
  made.contractorName = "Contractor " + id;
  made.status = status;
  made.quoteLines = std::move(lines);
  return made;
}

// The applied quote b comes before the submitted c because the request lists it first: columns are
// filtered, not sorted by status.
TEST(QuoteComparisonRulesTest, ColumnsAreTheSubmittedAndAppliedQuotesInTheRequestsOrder) {
  QuoteRequest request;
  request.contractorQuotes = {quote("a", ContractorQuoteStatus::open), quote("b", ContractorQuoteStatus::applied),
                              quote("c", ContractorQuoteStatus::submitted)};
  const std::vector<ContractorQuote> columns = comparisonColumns(request);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].id, "b");
  EXPECT_EQ(columns[1].id, "c");
  request.contractorQuotes = {quote("a", ContractorQuoteStatus::open)};
  EXPECT_TRUE(comparisonColumns(request).empty());
}

// Each case: the lines three contractors gave one item, the minimum in cents, and which cells are marked.
struct LowestCase {
  // Printed when a check fails, to tell the cases of the loop apart.
  const char* shows;
  // An empty entry is a contractor without a line for the item; a line without a price is a
  // different input with the same outcome, no bid.
  std::vector<std::optional<QuoteLine>> lines;
  // Empty when nobody priced the item, so that no cell is marked.
  std::optional<std::int64_t> lowest;
  std::vector<bool> marked;
};

TEST(QuoteComparisonRulesTest, TheLowestIsTheMinimumOfTheTotalsAsShownAndEveryTotalThatReadsTheSameIsMarked) {
  // Doubles alone would split equal bids: 4.35 x 100 comes to just under 435 and 0.1 + 0.2 to just
  // over 0.3. Rounded to cents they are 43500 and 30, the same as their neighbours. In the total
  // price case, 500 is taken over 20 x 10 = 200 and still beats 60 x 10 = 600, so the minimum is
  // 50000 and not 20000.
  const std::vector<LowestCase> cases = {
      {"two at 100.00 beside 120.00",
       {line("i", 100.0), line("i", std::nullopt, std::nullopt, 100.0), line("i", 120.0)},
       10000,
       {true, true, false}},
      {"a single bid", {std::nullopt, line("i", 35.0), std::nullopt}, 3500, {false, true, false}},
      {"nobody priced it", {line("i", std::nullopt), std::nullopt, std::nullopt}, std::nullopt, {false, false, false}},
      {"the total price wins over unit times quantity",
       {line("i", 20.0, 10.0, 500.0), line("i", 60.0, 10.0), std::nullopt},
       50000,
       {true, false, false}},
      {"0.1 + 0.2 reads as 0.30", {line("i", 0.1 + 0.2), line("i", 0.3), std::nullopt}, 30, {true, true, false}},
      {"435.00 against 4.35 x 100",
       {line("i", 435.0), line("i", 4.35, 100.0), line("i", 435.01)},
       43500,
       {true, true, false}},
      {"a cent apart", {line("i", 12.34), line("i", 12.35), std::nullopt}, 1234, {true, false, false}},
  };
  for (const LowestCase& c : cases) {
    std::vector<ContractorQuote> columns;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      std::vector<QuoteLine> lines;
      if (c.lines[i]) lines.push_back(*c.lines[i]);
      columns.push_back(quote("q" + std::to_string(i), ContractorQuoteStatus::submitted, lines));
    }
    const QuotePriceIndex index = comparisonPriceIndex(columns);
    // The minimum is taken over the columns handed in, so the same columns go to the index and to
    // this call.
    const std::optional<std::int64_t> lowest = comparisonLowest(index, columns, "i");
    EXPECT_EQ(lowest, c.lowest) << c.shows;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const QuoteLine* found = comparisonLine(index, columns[i].id.value_or(""), "i");
      const std::optional<double> total = found ? quoteLineTotal(*found) : std::nullopt;
      // Both values must be present before the cents are compared; without that, an unpriced cell
      // could pass for the lowest when there is no lowest at all.
      EXPECT_EQ(total && lowest && quoteCents(*total) == lowest, c.marked[i]) << c.shows << ", column " << i;
    }
  }
}

// The index holds one line per quote and item. An unknown item and an unknown quote both give
// null, so callers have to check before reading the line.
TEST(QuoteComparisonRulesTest, ALaterLineForTheSameItemReplacesTheEarlierOne) {
  const std::vector<ContractorQuote> columns = {
      quote("q", ContractorQuoteStatus::submitted, {line("i", 10.0), line("i", 12.0)})};
  const QuotePriceIndex index = comparisonPriceIndex(columns);
  ASSERT_NE(comparisonLine(index, "q", "i"), nullptr);
  EXPECT_EQ(comparisonLine(index, "q", "i")->unitPrice, 12.0);
  EXPECT_EQ(comparisonLine(index, "q", "other"), nullptr);
  EXPECT_EQ(comparisonLine(index, "nobody", "i"), nullptr);
}

TEST(QuoteComparisonRulesTest, RowsGoDepthFirstWithGroupsBeforeTheirChildrenAndACycleEndsAsALeaf) {
  auto leafA = item("a");
  auto leafB = item("b");
  auto inner = item("inner", {leafB});
  auto root = item("root", {leafA, inner});
  auto looping = item("loop");
  // Closes the circle: loop holds child and child holds loop.
  looping->childLineItems = {item("child", {looping})};
  const std::vector<ComparisonRow> rows = comparisonRows({root, item("c"), looping});
  std::vector<std::string> seen;
  for (const ComparisonRow& row : rows) {
    // Writes a row as id, depth and a "g" for groups: "inner:1g" is a group one level down. The
    // second visit to loop reads "loop:2" without the "g", as the walk stops there instead of
    // going round.
    seen.push_back(row.item->id.value_or("") + ":" + std::to_string(row.depth) + (row.group ? "g" : ""));
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"root:0g", "a:1", "inner:1g", "b:2", "c:0", "loop:0g", "child:1g", "loop:2"}));
  // Items that hold each other through shared pointers would not be freed, so the circle is opened
  // by hand.
  looping->childLineItems.clear();
}

TEST(QuoteComparisonRulesTest, AGroupSumsItsPricedLeavesAndShowsNothingWhenNoneIsPriced) {
  auto priced = item("priced");
  auto missing = item("missing");
  auto nested = item("nested", {item("deep")});
  auto group = item("group", {priced, missing, nested});
  QuoteLineMap lines = {{"priced", line("priced", 50.0)}};
  // Just one of the three leaves has a price, and the two without one are skipped rather than
  // making the sum unknown.
  EXPECT_EQ(comparisonSubtotal(*group, lines), 50.0);
  // The leaf sits one group further down and still counts: 2.5 x 2 = 5, which takes the sum from
  // 50 to 55.
  lines.emplace("deep", line("deep", 2.5, 2.0));
  EXPECT_EQ(comparisonSubtotal(*group, lines), 55.0);
  EXPECT_EQ(comparisonSubtotal(*group, {}), std::nullopt);
  EXPECT_EQ(comparisonSubtotal(*priced, lines), 50.0) << "a leaf is its own line total";
}

TEST(QuoteComparisonRulesTest, TextsShowTwoDecimalsWithoutGroupingAndWholeQuantitiesPlain) {
  EXPECT_EQ(comparisonUnitText(line("i", 20.0, 10.0, 500.0), "$"), "@$20.00 × 10");
  EXPECT_EQ(comparisonUnitText(line("i", 35.0), "$"), "@$35.00");
  EXPECT_EQ(comparisonUnitText(line("i", 99.5, 2.5), "$"), "@$99.50 × 2.50");
  // Without a unit price there is no unit text, even though quantity and total are known.
  EXPECT_EQ(comparisonUnitText(line("i", std::nullopt, 3.0, 12.0), "$"), std::nullopt);
  // No thousands separator here, unlike the customer quote amounts.
  EXPECT_EQ(quoteMoney("$", 1234567.5), "$1234567.50");
  LineItem scoped("s");
  EXPECT_EQ(comparisonScopeText(scoped), std::nullopt);
  scoped.quantity = 12.0;
  scoped.unit = "m2";
  EXPECT_EQ(comparisonScopeText(scoped), "Scope: 12 m2");
  scoped.quantity = 3.0;
  scoped.unit = "";
  EXPECT_EQ(comparisonScopeText(scoped), "Scope: 3");
  scoped.quantity = 2.5;
  EXPECT_EQ(comparisonScopeText(scoped), "Scope: 2.50");
}

TEST(QuoteComparisonRulesTest, TheFooterListsAdHocLinesAndNonBlankInclusionsAndIsAbsentWhenNobodyHasAny) {
  ContractorQuote blank = quote("blank", ContractorQuoteStatus::submitted, {line("i", 10.0)});
  // Spaces alone count as no inclusions, and the quote's one line belongs to a scope item, so
  // nothing is left for the footer.
  blank.inclusions = "   ";
  EXPECT_TRUE(comparisonFooterCell(blank, "$").empty());
  EXPECT_FALSE(comparisonHasFooter({blank}));

  QuoteLine unnamed = line("", std::nullopt);
  QuoteLine skip = line("i", 40.0, 2.0);
  // The ad hoc flag puts the line in the footer even though it names a scope item. Its amount is
  // 40 x 2 = 80.
  skip.isAdHoc = true;
  skip.name = "Skip bin";
  ContractorQuote full = quote("full", ContractorQuoteStatus::submitted, {unnamed, skip});
  full.inclusions = " Scaffold ";
  full.exclusions = "Permits";
  const ComparisonFooterCell cell = comparisonFooterCell(full, "$");
  EXPECT_EQ(cell.lines, (std::vector<ComparisonFooterLine>{{"Additional item", "—"}, {"Skip bin", "$80.00"}}));
  EXPECT_EQ(cell.inclusions, "Scaffold");
  EXPECT_EQ(cell.exclusions, "Permits");
  EXPECT_TRUE(comparisonHasFooter({blank, full}));
}

TEST(QuoteComparisonRulesTest, GuidesStandEveryTwentyTwoPixelsAndTextStartsPastThem) {
  // A guide stands at 22 x (depth + 1), so depth 2 gives 66, and text starts at 16 + 22 x depth,
  // so depth 3 gives 82. Text at depth 3 therefore clears the guides of the levels above it, at
  // 22, 44 and 66.
  EXPECT_EQ(comparisonGuideX(0), 22);
  EXPECT_EQ(comparisonGuideX(2), 66);
  EXPECT_EQ(comparisonTextIndent(0), 16);
  EXPECT_EQ(comparisonTextIndent(3), 82);
}

}  // namespace
}  // namespace tessarel::quote_comparison_rules_test
