/*
 * Checks the wording of ordinals and of short dates and times against fixed strings.
 */
#include "shared/src/widgets/trigger_text.h"

#include <gtest/gtest.h>

namespace tessarel::trigger_text_test {
namespace {

TEST(TriggerTextTest, Ordinals) {
  struct Case {
    std::int64_t number;
    const char* text;
  };
  // 11, 12, 13, 111 and 113 take "th" despite their last digit, while 21, 22 and 101 follow it
  // again.
  for (const Case& each : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"},
                           Case{12, "12th"}, Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{101, "101st"},
                           Case{111, "111th"}, Case{113, "113th"}}) {
    EXPECT_EQ(triggerOrdinal(each.number), each.text);
  }
}

TEST(TriggerTextTest, TheLocalesShortDateAndTimeInItsZone) {
  const DateTime when = DateTime::fromMicrosecondsSinceEpoch(1'714'573'800'000'000, true);  // 2024-05-01 14:30 UTC
  EXPECT_EQ(formatTriggerDateTime(when, "en_US", "UTC"), "5/1/24 2:30\u202FPM");
  // Berlin is two hours ahead of UTC in May, so 14:30 becomes 16:30.
  EXPECT_EQ(formatTriggerDateTime(when, "de_DE", "Europe/Berlin"), "01.05.24 16:30");
  // Without locale and zone the text depends on the machine, so only its presence is checked.
  EXPECT_FALSE(formatTriggerDateTime(when).empty());
  EXPECT_EQ(formatShortTimeOfDay(when, "de_DE", "Europe/Berlin"), "16:30");
  EXPECT_EQ(formatShortTimeOfDay(when, "en_US", "UTC"), "2:30\u202FPM");
}

}  // namespace
}  // namespace tessarel::trigger_text_test
