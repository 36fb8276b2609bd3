/*
 * Checks dates written for a locale in two ways: from a skeleton, which names the fields and
 * leaves order, punctuation and clock to the locale, and from a pattern, which fixes them. Both
 * write local time, so each test sets the zone first.
 */
#include "shared/src/utils/date_skeleton_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tessarel::date_skeleton_format_test {
namespace {

// ICU 72 puts a narrow no-break space before the day period.
constexpr const char* kNarrowSpace = "\xE2\x80\xAF";

TEST(DateSkeletonFormatTest, EachLocaleWritesASkeletonInItsOwnOrderWordsAndClock) {
  // Half an hour east of UTC, as GLib reads the zone (each test runs in its own process).
  setenv("TZ", "<+0530>-5:30", 1);
  // In a POSIX zone text the sign counts westwards, so -5:30 lies east. 9:34 UTC becomes 15:04,
  // which jm writes on a 12-hour or a 24-hour clock as the locale does.
  const DateTime instant = DateTime::utc(2021, 1, 5, 9, 34);
  struct Case {
    const char* skeleton;
    const char* locale;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"yMMMEd", "en_US", "Tue, Jan 5, 2021"},
      {"jm", "en_US", std::string("3:04") + kNarrowSpace + "PM"},
      {"jm", "en_GB", "15:04"},
      {"E", "en_US", "Tue"},
      {"MMMd", "en_US", "Jan 5"},
      {"yMMMd", "en_US", "Jan 5, 2021"},
      {"yMMMd", "de_DE", "5. Jan. 2021"},
      {"jm", "de_DE", "15:04"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(formatDateSkeleton(instant, row.skeleton, row.locale), row.written) << row.skeleton << " " << row.locale;
  }
  // 20:00 UTC is 1:30 on the next local day.
  EXPECT_EQ(formatDateSkeleton(DateTime::utc(2021, 1, 5, 20, 0), "MMMd", "en_US"), "Jan 6") << "the local date";
}

TEST(DateSkeletonFormatTest, APatternIsWrittenAsItStandsInLocalTimeWithTheLocalesWords) {
  setenv("TZ", "<+0530>-5:30", 1);
  const struct {
    DateTime instant;
    const char* locale;
    const char* written;
  } cases[] = {
      {DateTime::utc(2021, 1, 5, 9, 34), "en_US", "Jan 5, 2021 3:04 PM"},
      {DateTime::utc(2021, 1, 5, 20, 0), "en_US", "Jan 6, 2021 1:30 AM"},
  };
  for (const auto& row : cases) {
    // The space before the day period comes from the pattern, so it is an ordinary one, unlike the
    // narrow space that the skeleton jm gives in en_US.
    EXPECT_EQ(formatDatePattern(row.instant, "MMM d, yyyy h:mm a", row.locale), row.written) << row.locale;
  }
}

}  // namespace
}  // namespace tessarel::date_skeleton_format_test
