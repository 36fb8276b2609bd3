/*
 * Checks the easing curves at and beyond their ends, the scale and opacity a dialog card gets from
 * them, and the time a partly run entry needs to run back.
 */
#include "app/services/images/dialog_entry_curves.h"

#include <gtest/gtest.h>

namespace tessarel::dialog_entry_curves_test {
namespace {

TEST(DialogEntryCurvesTest, CurvesStartAtZeroAndEndAtOne) {
  for (auto curve : {&elasticOut, &easeOut, &easeInOut}) {
    EXPECT_EQ(curve(0), 0);
    EXPECT_EQ(curve(1), 1);
    // Progress outside 0 to 1 is clamped: -1 reads as 0 and 2 as 1.
    EXPECT_EQ(curve(-1), 0);
    EXPECT_EQ(curve(2), 1);
  }
  EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-6);
  EXPECT_GT(easeOut(0.5), 0.5);
  // Elastic-out overshoots before it settles.
  EXPECT_GT(elasticOut(0.2), 1.0);
}

TEST(DialogEntryCurvesTest, TheCardsGrowFromTheirStartScales) {
  // Both cards start fully transparent and differ in their start scale, 0.7 against 0.8.
  const auto input0 = dialogEntryLook(DialogEntryKind::damageItemInput, 0);
  EXPECT_DOUBLE_EQ(input0.scale, 0.7);
  EXPECT_DOUBLE_EQ(input0.opacity, 0);
  const auto delete0 = dialogEntryLook(DialogEntryKind::deleteDamageItem, 0);
  EXPECT_DOUBLE_EQ(delete0.scale, 0.8);
  EXPECT_DOUBLE_EQ(delete0.opacity, 0);
  for (auto kind : {DialogEntryKind::damageItemInput, DialogEntryKind::deleteDamageItem}) {
    const auto end = dialogEntryLook(kind, 1);
    EXPECT_DOUBLE_EQ(end.scale, 1);
    EXPECT_DOUBLE_EQ(end.opacity, 1);
  }
}

TEST(DialogEntryCurvesTest, RunningBackTakesTheShareThatWasRun) {
  EXPECT_EQ(reverseDuration(1), std::chrono::milliseconds(300));
  // The full run is 300 ms, so an entry stopped halfway takes 0.5 * 300 = 150 ms back.
  EXPECT_EQ(reverseDuration(0.5), std::chrono::milliseconds(150));
  EXPECT_EQ(reverseDuration(0), std::chrono::milliseconds(0));
}

}  // namespace
}  // namespace tessarel::dialog_entry_curves_test
