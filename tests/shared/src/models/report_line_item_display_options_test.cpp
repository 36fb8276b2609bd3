/*
 * Checks how the display options of report line items are copied, toggled and written as the
 * hide-items object, and how activity actions map to their wire text. copyWith and
 * withFieldVisibility return new options, so the tests chain them and compare the results with the
 * originals. The total with tax depends on two other settings, the tax rate and the total column,
 * and is off when either is missing.
 */
#include "shared/src/models/report_line_item_display_options.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/src/models/activity_action.h"

namespace tessarel::report_line_item_display_options_test {
namespace {

using Options = ReportLineItemDisplayOptions;

TEST(ReportLineItemDisplayOptionsTest, DefaultsWithATaxGiveTheHideItemsObjectKeyByKey) {
  const Options options = Options().copyWith({.includeTotalWithTax = true, .taxName = " GST ", .taxRate = 0.15});
  // In line_item_fields true means hidden: total_price is false here because the total column is
  // shown. Comparing the dumped text also catches an extra key or a changed order.
  EXPECT_EQ(options.mergeIntoHideItems().dump(),
            R"({"line_item_fields":{"level":true,"name":false,"type":true,"quantity":false,"unit":false,)"
            R"("unit_price":false,"discount":true,"total_price":false,"source":true,"margin":true},)"
            R"("hide_leaf_items":false,"include_total_with_tax":true,"tax_rate":0.15,"tax_name":"GST"})");
}

TEST(ReportLineItemDisplayOptionsTest, TheTaxKeysFollowTheRateAndTheTrimmedName) {
  // Without a rate the request for a total with tax is written as false, and a name made only of
  // blanks trims to nothing, so its key is left out.
  const Json noTax = Options().copyWith({.includeTotalWithTax = true, .taxName = "   "}).mergeIntoHideItems();
  EXPECT_FALSE(noTax.contains("tax_rate"));
  EXPECT_FALSE(noTax.contains("tax_name"));
  EXPECT_EQ(noTax["include_total_with_tax"], false);
  EXPECT_EQ(noTax["line_item_fields"].size(), 10U);
  EXPECT_FALSE(noTax["line_item_fields"].contains("total_cost"));
}

struct TaxNameCase {
  std::string given;
  std::string sent;
};

class TaxNameTrimming : public testing::TestWithParam<TaxNameCase> {};

// Short names live inside the string and long ones on the heap: both must outlive the trim.
TEST_P(TaxNameTrimming, TheSentNameIsTheGivenOneWithoutItsBlanks) {
  const Json hideItems = Options().copyWith({.taxName = GetParam().given, .taxRate = 0.2}).mergeIntoHideItems();
  EXPECT_EQ(hideItems["tax_name"], GetParam().sent) << GetParam().given;
}

// Tabs and newlines count as blanks at the ends, while the blanks between the words of the long
// name stay.
INSTANTIATE_TEST_SUITE_P(Names, TaxNameTrimming,
                         testing::Values(TaxNameCase{" GST ", "GST"}, TaxNameCase{"\tVAT\n", "VAT"},
                                         TaxNameCase{"  Goods and Services Tax (New Zealand)  ",
                                                     "Goods and Services Tax (New Zealand)"}));

TEST(ReportLineItemDisplayOptionsTest, TheTotalWithTaxNeedsARateAndTheTotalColumn) {
  EXPECT_FALSE(Options().copyWith({.includeTotalWithTax = true}).includeTotalWithTax());
  const Options withTax = Options().copyWith({.includeTotalWithTax = true, .taxRate = 0.1});
  EXPECT_TRUE(withTax.includeTotalWithTax());
  const Options hidden = withTax.withFieldVisibility(ReportLineItemField::totalPrice, false);
  EXPECT_FALSE(hidden.includeTotalWithTax());
  // Hiding the total column drops the request itself, so showing the column again does not bring
  // the total with tax back.
  EXPECT_FALSE(hidden.withFieldVisibility(ReportLineItemField::totalPrice, true).includeTotalWithTax());
}

TEST(ReportLineItemDisplayOptionsTest, EachFieldTogglesItsOwnColumnAndTheNameNone) {
  const Options options;
  // The name column cannot be hidden: the call returns equal options, which is why the loop below
  // skips it.
  EXPECT_EQ(options.withFieldVisibility(ReportLineItemField::name, false), options);
  for (ReportLineItemField field : kReportLineItemFields) {
    if (field == ReportLineItemField::name) continue;
    SCOPED_TRACE(reportLineItemFieldKey(field));
    const Options flipped = options.withFieldVisibility(field, !options.isShown(field));
    EXPECT_NE(flipped.isShown(field), options.isShown(field));
    int changed = 0;
    // Each comparison adds 0 or 1, so a sum of 1 proves that the toggle touched no other column.
    for (ReportLineItemField other : kReportLineItemFields) changed += flipped.isShown(other) != options.isShown(other);
    EXPECT_EQ(changed, 1);
  }
}

// Reading ignores case. Unknown and absent text both become userRegistered, so a caller cannot
// tell them from a real registration.
TEST(ActivityActionTest, WireValuesAreUpperSnakeCaseAndUnknownTextIsARegistration) {
  EXPECT_EQ(ActivityAction(ActivityAction::userMfaEnabled).toJson(), "USER_MFA_ENABLED");
  EXPECT_EQ(ActivityAction::fromString("user_mfa_enabled"), ActivityAction::userMfaEnabled);
  EXPECT_EQ(ActivityAction::fromString("NO_SUCH_ACTION"), ActivityAction::userRegistered);
  EXPECT_EQ(ActivityAction::fromString(std::nullopt), ActivityAction::userRegistered);
}

}  // namespace
}  // namespace tessarel::report_line_item_display_options_test
