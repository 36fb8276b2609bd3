/*
 * Checks the damage details dialog, from the text helpers for confidence and cost to the widgets
 * it shows. The window tests open it with given inputs, read the labels by name and close it, then
 * run the loop until the returned future completes. Optional parts, such as the description and
 * the related items, must be absent when their input is empty.
 */
#include "app/screens/assessments/dialogs/damage_details_dialog.h"

#include <gtest/gtest.h>

#include "shared/src/widgets/currency_scope.h"
#include "tests/app/screens/assessments/dialogs/dialog_test_window.h"

namespace tessarel::test {
namespace {

TEST(DamageDetailsTextsTest, ConfidenceHasOneDecimalAndCostsTwoWithoutGrouping) {
  EXPECT_EQ(damageConfidenceText(0.85), "85.0%");
  EXPECT_EQ(damageConfidenceText(1), "100.0%");
  EXPECT_EQ(damageLineItemCostText("$", 0), "$0.00");
  EXPECT_EQ(damageLineItemCostText("NZ$", 1234.5), "NZ$1234.50");
  // 0.125 is exact in binary, so this is a true tie: it must round up to 0.13, where rounding half
  // to even would give 0.12.
  EXPECT_EQ(damageLineItemCostText("$", 0.125), "$0.13");
}

class DamageDetailsDialogTest : public DialogWindowTest {};

TEST_F(DamageDetailsDialogTest, ShowsTheCellsTheDescriptionAndTheRelatedItemsInTheScopesCurrency) {
  // The currency comes from the scope around the widget the dialog is opened from. That is why
  // inner is passed below and not the screen, which lies outside the scope.
  auto* scope = Gtk::make_managed<CurrencyScope>(CurrencyFormat{.code = "NZD", .symbol = "NZ$"});
  auto* inner = Gtk::make_managed<Gtk::Box>();
  scope->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  screen_->pack_start(*scope, Gtk::PACK_EXPAND_WIDGET);
  screen_->show_all();
  platform::Future<void> shown = showDamageDetailsDialog(
      *inner, {.title = "Water stain on the ceiling",
               .damageType = "moistureWater",
               .severity = "High",
               .description = "Water has come through the **ceiling** near the *light*.\n\n- Stain\n- Sagging",
               .lineItems = {{.index = 0, .description = "Repair water stain", .cost = 1234.5},
                             {.index = 3, .description = "", .cost = 0}}});
  ASSERT_TRUE(shows("damage_details_dialog"));
  EXPECT_EQ(text("damage_details_title"), "Water stain on the ceiling");
  EXPECT_EQ(text("damage_details_type"), "moistureWater");
  EXPECT_EQ(text("damage_details_severity"), "High");
  // No confidence was passed in, so this is the default of the inputs.
  EXPECT_EQ(text("damage_details_confidence"), "85.0%");
  EXPECT_TRUE(shows("damage_details_description"));
  EXPECT_EQ(text("damage_details_related"), "Related Line Items:");
  EXPECT_EQ(text("damage_details_row_0_cost"), "NZ$1234.50");
  // Rows are named by their place in the list and not by the item's index: the item with index 3
  // is row 1. An empty description still gets its label, and a cost of 0 is printed.
  EXPECT_EQ(text("damage_details_row_1_description"), "");
  EXPECT_EQ(text("damage_details_row_1_cost"), "NZ$0.00");
  ASSERT_TRUE(waitForPaintedFrame(*window_));
  EXPECT_TRUE(saveScreenshot(*window_, "damage_details"));
  ASSERT_TRUE(press("damage_details_close"));
  runUntilComplete(shown);
  EXPECT_FALSE(find("damage_details_dialog"));
}

TEST_F(DamageDetailsDialogTest, AnEmptyDescriptionAndNoItemsLeaveTheScrollAreaEmpty) {
  platform::Future<void> shown = showDamageDetailsDialog(*screen_, {.title = "Damage 3", .damageType = "Unknown"});
  ASSERT_TRUE(shows("damage_details_dialog"));
  EXPECT_FALSE(find("damage_details_description"));
  EXPECT_FALSE(find("damage_details_related"));
  ASSERT_TRUE(press("damage_details_close"));
  runUntilComplete(shown);
}

}  // namespace
}  // namespace tessarel::test
