/*
 * Checks the back-cost rules that hold a selection inside its list, supply fallback names, and
 * turn quoted and actual amounts into display texts and chips. Amounts are integers divided by a
 * display scale. Several cases pin that a decision is made on the exact value while the text shows
 * a rounded one.
 */
#include "hub/features/finance_hub/backcost/backcost_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

TEST(BackcostRulesTest, TheChosenIndexIsHeldToTheList) {
  EXPECT_EQ(backcostSelectedIndex(5, 3), 2) << "the list shrank to three";
  EXPECT_EQ(backcostSelectedIndex(1, 3), 1);
  EXPECT_EQ(backcostSelectedIndex(-1, 3), 0);
  // An empty list also gives 0, so the result alone does not prove that an item exists.
  EXPECT_EQ(backcostSelectedIndex(4, 0), 0);
}

// A value made of spaces counts as blank. The caller supplies the fallback name, while the
// currency falls back to NZD; values that are present come back trimmed.
TEST(BackcostRulesTest, ProjectNamesAndCurrencyFallBackWhenBlank) {
  tessarel::Assessment project("p1");
  project.name = "  ";
  project.currency = std::nullopt;
  EXPECT_EQ(backcostProjectName(project, "Untitled"), "Untitled");
  EXPECT_EQ(backcostProjectName(project, "Untitled project"), "Untitled project");
  EXPECT_EQ(backcostCurrencyCode(project), "NZD");
  project.name = " Kauri ";
  project.currency = " AUD ";
  EXPECT_EQ(backcostProjectName(project, "Untitled"), "Kauri");
  EXPECT_EQ(backcostCurrencyCode(project), "AUD");
}

TEST(BackcostRulesTest, LinesWithoutAKnownCostTypeAreUnallocatedAndBlankInvoiceNumbersReadInvoice) {
  EXPECT_EQ(backCostLineTitle(BackCostLine{}), "Unallocated");
  EXPECT_EQ(backCostLineTitle(BackCostLine{.costType = tessarel::CostType::labour}), "Labour");
  EXPECT_EQ(backCostInvoiceNumber(BackCostInvoice{.invoiceNumber = " "}), "Invoice");
  // Spaces matter for the blank test but are not cut from a number that has other characters.
  EXPECT_EQ(backCostInvoiceNumber(BackCostInvoice{.invoiceNumber = " PRS-1 "}), " PRS-1 ") << "spaces kept";
}

TEST(BackcostRulesTest, TheTotalVarianceIsWholeUnitsSignedAndOverOnlyAboveTheQuote) {
  // For one cent over, the difference of 1 at scale 100 is 0.01, which prints as +$0, while the
  // flag compares the unrounded amounts. At scale 0 the divisor is 100, so 50000 reads +$500 and
  // division by zero is avoided.
  const struct {
    const char* label;
    std::int64_t quoted;
    std::int64_t actual;
    std::int64_t scale;
    const char* variance;
    bool over;
  } cases[] = {
      {"on quote", 100000, 100000, 100, "+$0", false},
      {"one cent over rounds to nothing but is over", 100000, 100001, 100, "+$0", true},
      {"ten under", 100000, 99000, 100, "\u2212$10", false},
      {"scale 0 divides by a hundred", 100000, 150000, 0, "+$500", true},
      {"scale 1000", 100000, 150000, 1000, "+$50", true},
  };
  for (const auto& row : cases) {
    const BackCostDetail detail{.costTypes = {{.budget = row.quoted, .actual = row.actual}}, .displayScale = row.scale};
    const BackCostTotals totals = backCostTotals(detail, "$");
    EXPECT_EQ(totals.varianceText, row.variance) << row.label;
    EXPECT_EQ(totals.over, row.over) << row.label;
  }
  // Totals add up the cost types: 60000 + 40000 is quoted as $1,000 and 10000 + 89000 as $990. No
  // scale is given, and the default divides by a hundred.
  const BackCostDetail two{.costTypes = {{.budget = 60000, .actual = 10000}, {.budget = 40000, .actual = 89000}}};
  EXPECT_EQ(backCostTotals(two, "$").quotedActualText, "quoted $1,000   actual $990");
}

TEST(BackcostRulesTest, TheOverrunChipIsDecidedOnTheUnroundedAverage) {
  // The limit for bad is 8.0 inclusive, so 7.99 prints the same text but stays a warning. NaN
  // reads as ON RATE, and an underrun shows its size without a sign. 14.25 is exact in binary, so
  // the expected 14.3 pins that a half rounds up.
  const struct {
    double pct;
    RatePatternChip chip;
  } cases[] = {
      {8.0, {"OVER 8.0%", CadixChipVariant::bad}},         {7.99, {"OVER 8.0%", CadixChipVariant::warn}},
      {0.04, {"OVER 0.0%", CadixChipVariant::warn}},       {0, {"ON RATE", CadixChipVariant::mute}},
      {std::nan(""), {"ON RATE", CadixChipVariant::mute}}, {-12.34, {"UNDER 12.3%", CadixChipVariant::mute}},
      {14.25, {"OVER 14.3%", CadixChipVariant::bad}},
  };
  for (const auto& row : cases) EXPECT_EQ(overrunChip(row.pct), row.chip) << row.pct;
}

}  // namespace
}  // namespace cadix
