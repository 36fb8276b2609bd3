/*
 * Reads the line item display preferences from a ProviderContainer made anew in each test, so a
 * flag set in one test cannot reach another. The first test pins the starting values; the second
 * changes the markup flag and follows its effect on the two toggle labels, which are functions of
 * that flag's value.
 */
#include "app/services/providers/line_item_display_preferences.h"

#include <gtest/gtest.h>

#include "platform/state/provider_container.h"

namespace tessarel::line_item_display_preferences_test {
namespace {

TEST(LineItemDisplayPreferencesTest, ThePreferencesStartAsCardsWithoutMarkupWithPreMarginCostAndOutline) {
  platform::ProviderContainer container;
  EXPECT_EQ(container.read(lineItemDisplayModeProvider), LineItemDisplayMode::cards);
  EXPECT_FALSE(container.read(lineItemShowMarkupProvider));
  EXPECT_TRUE(container.read(lineItemShowPreMarginCostProvider));
  EXPECT_TRUE(container.read(lineItemShowOutlineProvider));
  EXPECT_EQ(toString(LineItemDisplayMode::table), "LineItemDisplayMode.table");
}

TEST(LineItemDisplayPreferencesTest, SwitchingTheMarkupFlagRenamesTheTogglesWithoutChangingThePreMarginCost) {
  platform::ProviderContainer container;
  EXPECT_EQ(lineItemMarginToggleLabel(container.read(lineItemShowMarkupProvider)), "Margin");
  EXPECT_EQ(lineItemPreMarginToggleLabel(container.read(lineItemShowMarkupProvider)), "Pre-margin cost");
  container.notifier(lineItemShowMarkupProvider).set(true);
  EXPECT_EQ(lineItemMarginToggleLabel(container.read(lineItemShowMarkupProvider)), "Markup");
  EXPECT_EQ(lineItemPreMarginToggleLabel(container.read(lineItemShowMarkupProvider)), "Pre-markup cost");
  // Relabelling must not switch the toggle itself: the flag behind the second label keeps its
  // starting value of true.
  EXPECT_TRUE(container.read(lineItemShowPreMarginCostProvider));
}

}  // namespace
}  // namespace tessarel::line_item_display_preferences_test
