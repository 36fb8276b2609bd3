// The summary cards' texts and the version line's rule.

#include "app/screens/dashboard/dashboard_stat_cards.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/services/providers/dashboard_stats.h"

namespace tessarel {
namespace {

TEST(DashboardStatCardsTest, EachCountCardShowsThisMonthAndTheSignedDifference) {
  // The three pairs cover a fall, no change and a rise: 12 - 15 gives -3, 7 - 7 gives +0 and 30 -
  // 4 gives +26.
  const DashboardStats stats{.assessmentsThisMonth = 12,
                             .assessmentsLastMonth = 15,
                             .lineItemsThisMonth = 7,
                             .lineItemsLastMonth = 7,
                             .filesImagesThisMonth = 30,
                             .filesImagesLastMonth = 4};
  const auto cards = dashboardCountCards(stats);
  // The first flag is false only for the fall; no change counts with the rises, and zero carries a
  // plus sign. The last flag is false on all three, as the counts are already known.
  EXPECT_EQ(cards[0], (StatCardContent{"Assessments", "12", "-3 from last month", false, false}));
  EXPECT_EQ(cards[1], (StatCardContent{"Line Items", "7", "+0 from last month", true, false}));
  EXPECT_EQ(cards[2], (StatCardContent{"Files & Images", "30", "+26 from last month", true, false}));
}

TEST(DashboardStatCardsTest, TheWorkingHoursCardShowsOneDecimalAndItsLoadingAndFailedTexts) {
  using Hours = platform::AsyncValue<DashboardWorkingHours>;
  // The difference is rounded for display as well as the hours: 3 against 4.2 gives "3.0h" and
  // "-1.2h". Only a first load without figures sets the last flag. A refresh made with asLoading()
  // still carries its old value, so it reads like loaded data, and a failure is not shown as
  // loading.
  const struct {
    const char* what;
    Hours hours;
    StatCardContent card;
  } cases[] = {
      {"up", Hours::data({12.5, 10}), {"Time Created by Tuvo", "12.5h", "+2.5h from last month", true, false}},
      {"down", Hours::data({3, 4.2}), {"Time Created by Tuvo", "3.0h", "-1.2h from last month", false, false}},
      {"loading", Hours::loading(), {"Time Created by Tuvo", "…", "Calculating…", true, true}},
      {"failed",
       Hours::error({std::make_exception_ptr(std::runtime_error("down")), {}}),
       {"Time Created by Tuvo", "--h", "Unavailable", true, false}},
      {"a refresh keeps the figures",
       Hours::data({1, 1}).asLoading(),
       {"Time Created by Tuvo", "1.0h", "+0.0h from last month", true, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dashboardWorkingHoursCard(c.hours), c.card) << c.what;
  }
}

TEST(DashboardStatCardsTest, AFailedLoadReadsAsErrorLoadingStats) {
  // The text after the prefix is the message of the exception held in the error, unchanged.
  EXPECT_EQ(
      dashboardStatsErrorText({std::make_exception_ptr(std::runtime_error("Failed to load dashboard stats: x")), {}}),
      "Error loading stats: Failed to load dashboard stats: x");
}

TEST(DashboardStatCardsTest, TheVersionLineShowsOnlyWithoutTheSidebar) {
  // The limit lies between 1399 and 1400: the line shows up to 1399 and is gone from exactly 1400.
  // An empty version hides it even at a narrow 900.
  EXPECT_TRUE(showsInlineVersion("1.4.0", 1300));
  EXPECT_TRUE(showsInlineVersion("1.4.0", 1399));
  EXPECT_FALSE(showsInlineVersion("1.4.0", 1400));
  EXPECT_FALSE(showsInlineVersion("1.4.0", 1500));
  EXPECT_FALSE(showsInlineVersion("", 900));
  EXPECT_EQ(dashboardVersionLine("1.4.0"), "Version 1.4.0");
}

}  // namespace
}  // namespace tessarel
