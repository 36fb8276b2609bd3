/*
 * Checks the texts a line-item view shows for costs, rates, quantities and approvals, and the
 * search for an item by id. The formatters take plain values and return finished strings, so each
 * test is a table of inputs and exact texts. The approval tests build their log entries through
 * one helper that leaves out the user when no name is given, which separates a missing approver
 * from one whose names are blank.
 */
#include "app/services/line_items/line_items_components.h"

#include <gtest/gtest.h>

#include "shared/src/models/user.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_items_components_test {
namespace {

using test::itemFrom;
using test::itemsFrom;

TEST(LineItemsComponentsTest, CostsAreRoundedThenGroupedWithTwoDecimals) {
  // Rounding comes before grouping, as 999.999 gains its comma only by becoming 1,000.00. A true
  // tie such as 0.125 goes away from zero, but 0.015 is stored slightly below its decimal value
  // and gives 0.01; multiplying by 100 first would land on 1.5 and give 0.02.
  const struct {
    double amount;
    const char* text;
  } cases[] = {
      {0, "0.00"},     {999.999, "1,000.00"},  {-5, "-5.00"},   {1234567.891, "1,234,567.89"},
      {0.125, "0.13"}, {-1234.5, "-1,234.50"}, {100, "100.00"}, {0.015, "0.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(LineItemsComponents::formatCost(c.amount), c.text);
  }
}

TEST(LineItemsComponentsTest, MoneyPutsTheScopesSymbolDirectlyBeforeTheCost) {
  EXPECT_EQ(LineItemsComponents::formatMoney("$", 999.999), "$1,000.00");
  // The minus sign belongs to the cost text, so it follows the symbol.
  EXPECT_EQ(LineItemsComponents::formatMoney("NZ$", -5), "NZ$-5.00");
  EXPECT_EQ(LineItemsComponents::formatMoney("€", 12.5), "€12.50");
}

TEST(LineItemsComponentsTest, RatesReadAsPercentagesWithOneDecimal) {
  // Rates are fractions, so 0.2 reads as 20.0%; a missing rate reads as zero.
  EXPECT_EQ(LineItemsComponents::formatRatePercentage(0.2), "20.0%");
  EXPECT_EQ(LineItemsComponents::formatRatePercentage(std::nullopt), "0.0%");
  EXPECT_EQ(LineItemsComponents::formatRatePercentage(0.3333), "33.3%");
}

TEST(LineItemsComponentsTest, QuantitiesShowDecimalsOnlyWhenNeededAndPackSizedUnitsAfterAnX) {
  // In these cases the x appears when a leading number is followed by text without further digits:
  // "20kg" and even "2." take it. "2x4" has another digit after its letter, and "20" and "1.5" are
  // numbers alone, so they do not. Blanks around the unit are trimmed, and an empty or missing
  // unit leaves the bare quantity.
  const struct {
    std::optional<std::string> unit;
    double quantity;
    const char* text;
  } cases[] = {
      {"  box ", 2, "2 box"},      {"10-pack", 2, "2 x 10-pack"},
      {"m2", 3, "3 m2"},           {"", 2, "2"},
      {std::nullopt, 2.5, "2.50"}, {"20kg", 3, "3 x 20kg"},
      {"2.5 L", 1, "1 x 2.5 L"},   {"10,5m", 1, "1 x 10,5m"},
      {"2x4", 1, "1 2x4"},         {"20", 1, "1 20"},
      {"2.", 1, "1 x 2."},         {"1.5", 4, "4 1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit.value_or("<none>"));
    EXPECT_EQ(LineItemsComponents::formatQuantityWithUnit(c.unit, c.quantity), c.text);
  }
}

TEST(LineItemsComponentsTest, LookupSearchesChildrenBeforeDependenciesAndEndsOnCycles) {
  const auto items = itemsFrom(R"([
      {"id": "a", "childLineItems": [{"id": "x", "name": "child"}], "dependencyLineItems": [{"id": "y"}]},
      {"id": "b", "dependencyLineItems": [{"id": "x", "name": "dependency"}]}])");
  // Two items carry the id x; the child under a is returned, not the dependency under b.
  EXPECT_EQ(LineItemsComponents::findLineItemByUid(items, "x")->name, "child");
  EXPECT_EQ(LineItemsComponents::findLineItemByUid(items, "y"), items[0]->dependencyLineItems[0]);
  EXPECT_EQ(LineItemsComponents::findLineItemByUid(items, "b"), items[1]);

  // Makes a its own dependency. An id that is not found forces the search through the whole tree,
  // so it meets a again and must end with null.
  const test::CycleLink self(items[0]->dependencyLineItems, items[0]);
  EXPECT_EQ(LineItemsComponents::findLineItemByUid(items, "missing"), nullptr);
}

EditLog approval(std::optional<std::string> firstName, std::optional<std::string> lastName,
                 std::optional<DateTime> at = std::nullopt) {
  EditLog entry;
  // With both names missing the entry has no user at all; with empty names it has a user but
  // nothing to print. Both must read as plain "Approved".
  if (firstName || lastName) entry.user = std::make_shared<User>("u", std::nullopt, firstName, lastName);
  entry.createdAt = at;
  return entry;
}

TEST(LineItemsComponentsTest, AnApprovalNamesTheLatestApproverAndDateLeavingOutWhatIsMissing) {
  const DateTime afternoon = DateTime::local(2024, 5, 1, 14, 5);
  // With several entries the last one counts: Ann Lee is named, not Bo Ek. Midnight and half past
  // noon pin the twelve-hour clock, where hour 0 and hour 12 both print as 12.
  const struct {
    std::vector<EditLog> approvals;
    std::optional<std::string> text;
  } cases[] = {
      {{}, std::nullopt},
      {{approval("Ann", std::nullopt)}, "Approved by Ann"},
      {{approval(std::nullopt, std::nullopt)}, "Approved"},
      {{approval("", "", afternoon)}, "Approved · May 1, 2024 2:05 PM"},
      {{approval("Bo", "Ek"), approval("Ann", "Lee", DateTime::local(2025, 1, 9, 0, 0))},
       "Approved by Ann Lee · Jan 9, 2025 12:00 AM"},
      {{approval(std::nullopt, "Lee", DateTime::local(2025, 12, 31, 12, 30))},
       "Approved by Lee · Dec 31, 2025 12:30 PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>"));
    LineItem item("i");
    item.approvedBy = c.approvals;
    EXPECT_EQ(LineItemsComponents::approvalSummary(item), c.text);
  }
}

TEST(LineItemsComponentsTest, AGroupApprovalNamesEachApproverOnce) {
  const auto approved = [](std::vector<EditLog> approvals) {
    auto item = std::make_shared<LineItem>("i");
    item->approvedBy = std::move(approvals);
    return item;
  };
  const auto none = std::make_shared<LineItem>("n");
  EXPECT_EQ(LineItemsComponents::groupApprovalSummary({none}), std::nullopt);
  EXPECT_EQ(LineItemsComponents::groupApprovalSummary({none, approved({approval(std::nullopt, std::nullopt)})}),
            "Approved");
  // Each item contributes its last approver, so Bo is passed over in the second item. That leaves
  // Ann, Ann and Cy, and the repeated Ann is named once.
  EXPECT_EQ(LineItemsComponents::groupApprovalSummary({approved({approval("Ann", std::nullopt)}),
                                                       approved({approval("Bo", "Ek"), approval("Ann", "")}),
                                                       approved({approval("Cy", std::nullopt)})}),
            "Approved by Ann, Cy");
}

}  // namespace
}  // namespace tessarel::line_items_components_test
