/*
 * Pins down two rules: which render template name counts as scope of works, and how line item
 * options are cut back for such a report or when the total price is hidden. Both are plain
 * functions of their arguments, so the tests share no state.
 */
#include "app/screens/assessments/reports/report_presentation_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel {
namespace {

struct NameCase {
  std::optional<std::string> name;
  bool scopeOfWorks;
};

// The quotes make surrounding spaces and an empty name visible in a failure, and "none" separates
// a missing name from an empty one.
void PrintTo(const NameCase& c, std::ostream* os) { *os << (c.name ? "\"" + *c.name + "\"" : "none"); }

class ScopeOfWorksNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ScopeOfWorksNameTest, IsTheTrimmedNameExactly) {
  const std::optional<std::string>& name = GetParam().name;
  // The view borrows from the test parameter's string, which outlives the call.
  EXPECT_EQ(usesScopeOfWorksLineItems(name ? std::optional<std::string_view>(*name) : std::nullopt),
            GetParam().scopeOfWorks);
}

// Surrounding whitespace, including a newline, is ignored, but case and hyphens must match.
INSTANTIATE_TEST_SUITE_P(Names, ScopeOfWorksNameTest,
                         testing::Values(NameCase{"scope-of-works", true}, NameCase{"  scope-of-works\n", true},
                                         NameCase{"Scope-Of-Works", false}, NameCase{"scope of works", false},
                                         NameCase{"", false}, NameCase{"classic", false},
                                         NameCase{std::nullopt, false}));

ReportLineItemDisplayOptions reportPresentationRulesTaxed() {
  return ReportLineItemDisplayOptions().copyWith(
      {.includeTotalWithTax = true, .showDiscount = true, .taxName = "GST", .taxRate = 0.15});
}

TEST(ConstrainReportLineItemOptionsTest, AScopeOfWorksReportShowsNoPricesAndNoTaxTotal) {
  const ReportLineItemDisplayOptions options = constrainReportLineItemOptions(reportPresentationRulesTaxed(), true);
  EXPECT_FALSE(options.showUnitPrice());
  EXPECT_FALSE(options.showDiscount());
  EXPECT_FALSE(options.showTotalPrice());
  EXPECT_FALSE(options.includeTotalWithTax());
  EXPECT_TRUE(options.showQuantity());
  // Only the display flags are cleared; the rate itself survives the constraint.
  EXPECT_EQ(options.taxRate(), 0.15);
}

TEST(ConstrainReportLineItemOptionsTest, ShownTotalsWithATaxRateComeBackUnchanged) {
  // Makes sure the tax total is on to begin with, so that equality below means it was kept.
  ASSERT_TRUE(reportPresentationRulesTaxed().includeTotalWithTax());
  EXPECT_EQ(constrainReportLineItemOptions(reportPresentationRulesTaxed(), false), reportPresentationRulesTaxed());
}

// Hiding the total price takes the tax total with it, even outside scope of works, but leaves the
// unit price alone.
TEST(ConstrainReportLineItemOptionsTest, AHiddenTotalPriceAsksForNoTaxTotal) {
  const ReportLineItemDisplayOptions hidden =
      reportPresentationRulesTaxed().withFieldVisibility(ReportLineItemField::totalPrice, false);
  const ReportLineItemDisplayOptions options = constrainReportLineItemOptions(hidden, false);
  EXPECT_FALSE(options.includeTotalWithTax());
  EXPECT_TRUE(options.showUnitPrice());
}

}  // namespace
}  // namespace tessarel
