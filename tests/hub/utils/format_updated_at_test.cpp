#include "hub/utils/format_updated_at.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/async/clock.h"

namespace cadix {
namespace {

using tessarel::DateTime;

// Sydney in summer, so that local and UTC days differ; "now" is in 2025. Each test runs in its own process.
class FormatUpdatedAtTest : public testing::Test {
 protected:
  FormatUpdatedAtTest() { setenv("TZ", "<+11>-11", 1); }

  tessarel::platform::VirtualClock clock_{DateTime::utc(2025, 6, 1).microsecondsSinceEpoch() / 1000};
  tessarel::platform::ScopedClock scoped_{clock_};
};

TEST_F(FormatUpdatedAtTest, WritesTheLocalDateAndTwelveHourTimeWithTheYearOnlyWhenItIsNotThisYear) {
  const struct {
    const char* label;
    std::optional<DateTime> moment;
    const char* shown;
  } cases[] = {
      {"afternoon this year", DateTime::local(2025, 3, 3, 14, 5), "Updated Mar 3, 2:05 PM"},
      {"half past midnight in another year", DateTime::local(2023, 12, 9, 0, 30), "Updated Dec 9, 2023, 12:30 AM"},
      {"noon", DateTime::local(2025, 1, 20, 12, 0), "Updated Jan 20, 12:00 PM"},
      {"a UTC moment shown locally", DateTime::utc(2025, 2, 28, 20, 0), "Updated Mar 1, 7:00 AM"},
      {"none", std::nullopt, "Updated unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatUpdatedAt(c.moment), c.shown) << c.label;
  EXPECT_EQ(formatTime(DateTime::local(2025, 3, 3, 23, 59)), "11:59 PM");
}

TEST_F(FormatUpdatedAtTest, TheShortDateIsTheLocalMonthAndDayWithoutAYear) {
  EXPECT_EQ(formatMonthDay(DateTime::local(2025, 3, 5, 9, 0)), "Mar 5");
  EXPECT_EQ(formatMonthDay(DateTime::local(2023, 12, 25, 23, 0)), "Dec 25");
  EXPECT_EQ(formatMonthDay(DateTime::utc(2024, 1, 5, 13, 30)), "Jan 6") << "the local day at UTC+11";
}

}  // namespace
}  // namespace cadix
