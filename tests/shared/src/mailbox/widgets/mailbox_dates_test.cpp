/*
 * Checks the two mailbox date formats against fixed instants, so the result depends on neither the
 * machine's zone nor the time of the run. The fixture sets zone and locale; the list test then
 * installs a virtual clock for each row of its table and compares the formatted text, while the
 * detail test installs none.
 */
#include "shared/src/mailbox/widgets/mailbox_dates.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/async/clock.h"

namespace tessarel {
namespace {

// ICU 72 puts a narrow no-break space before the day period.
constexpr const char* kNarrowSpace = "\xE2\x80\xAF";

// New York, whose clocks went forward on 10 March 2024, in English; each test runs in its own process.
class MailboxDatesTest : public testing::Test {
 protected:
  MailboxDatesTest() {
    setenv("TZ", "America/New_York", 1);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
  }

  // VirtualClock is started with milliseconds while DateTime counts microseconds, so the last
  // three digits are dropped.
  static std::int64_t millisOf(const DateTime& local) { return local.microsecondsSinceEpoch() / 1000; }
};

TEST_F(MailboxDatesTest, ListDatesGoByMinutesThenByCalendarDays) {
  struct Case {
    const char* label;
    DateTime now;
    DateTime received;
    std::string shown;
  };
  const DateTime tuesday = DateTime::local(2024, 3, 12, 10, 0);
  const auto before = [&tuesday](std::int64_t seconds) {
    return DateTime::fromMicrosecondsSinceEpoch(tuesday.microsecondsSinceEpoch() - seconds * 1'000'000, false);
  };
  // Several rows sit at the edge of a rule: 59 * 60 + 59 = 3,599 seconds still reads 59m, and six
  // days back gives a weekday where seven gives a date.
  const std::vector<Case> cases = {
      {"30 seconds ago", tuesday, before(30), "now"},
      {"a minute ago", tuesday, before(60), "1m"},
      {"59 minutes ago", tuesday, before(59 * 60 + 59), "59m"},
      {"earlier today", tuesday, DateTime::local(2024, 3, 12, 7, 0), std::string("7:00") + kNarrowSpace + "AM"},
      {"yesterday, under 24 hours ago", tuesday, DateTime::local(2024, 3, 11, 23, 0), "Yesterday"},
      {"six days ago", tuesday, DateTime::local(2024, 3, 6, 9, 0), "Wed"},
      {"seven days ago this year", tuesday, DateTime::local(2024, 3, 5, 11, 0), "Mar 5"},
      {"an earlier year", tuesday, DateTime::local(2023, 12, 30, 11, 0), "Dec 30, 2023"},
      {"five minutes ahead", tuesday, DateTime::local(2024, 3, 12, 10, 5), std::string("10:05") + kNarrowSpace + "AM"},
      {"40 minutes ago, before midnight", DateTime::local(2024, 3, 13, 0, 20), DateTime::local(2024, 3, 12, 23, 40),
       "40m"},
      // Sunday had 23 hours: its midnight lies less than 24 hours before Monday's, and still it was yesterday.
      {"yesterday across the change to summer time", DateTime::local(2024, 3, 11, 0, 30),
       DateTime::local(2024, 3, 10, 0, 10), "Yesterday"},
  };
  for (const Case& row : cases) {
    // Declared before the scope that installs it, so it outlives that scope when both are
    // destroyed at the end of the pass.
    platform::VirtualClock clock(millisOf(row.now));
    const platform::ScopedClock scoped(clock);
    EXPECT_EQ(formatMailboxListDate(row.received), row.shown) << row.label;
  }
}

TEST_F(MailboxDatesTest, TheDetailDateHasWeekdayDateAndTime) {
  // New York is five hours behind UTC in January, so 20:04 becomes 3:04 in the afternoon.
  EXPECT_EQ(formatMailboxDetailDate(DateTime::utc(2021, 1, 5, 20, 4)),
            std::string("Tue, Jan 5, 2021 3:04") + kNarrowSpace + "PM");
}

}  // namespace
}  // namespace tessarel
