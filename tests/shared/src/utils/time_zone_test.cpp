/*
 * Checks how the IANA name of the local zone is found from the TZ variable or a zoneinfo path,
 * which names are accepted, and how a plain UTC offset is written. The tests that resolve the zone
 * set or clear TZ first, since the result depends on it.
 */
#include "shared/src/utils/time_zone.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace tessarel::time_zone_test {
namespace {

// Each test runs in its own process, so changing TZ here reaches no other test.
TEST(TimeZoneTest, TheTzVariableNamesTheZone) {
  // A leading colon, blanks around the name and a zoneinfo directory with its "posix" part are all
  // stripped before the name is used.
  const struct {
    const char* tz;
    const char* zone;
  } cases[] = {
      {":Australia/Sydney", "Australia/Sydney"},
      {" Pacific/Auckland ", "Pacific/Auckland"},
      {"/usr/share/zoneinfo/posix/Europe/Berlin", "Europe/Berlin"},
      {"UTC", "UTC"},
  };
  for (const auto& c : cases) {
    ::setenv("TZ", c.tz, 1);
    EXPECT_EQ(resolveIanaTimezone(), c.zone) << c.tz;
  }
}

TEST(TimeZoneTest, AnInvalidTzVariableLeavesTheDecisionToTheSystem) {
  ::unsetenv("TZ");
  // What the system says depends on the machine, so it is read with TZ unset and serves as the
  // expected value below.
  const std::string system = resolveIanaTimezone();
  ::setenv("TZ", "EST5EDT", 1);
  EXPECT_EQ(resolveIanaTimezone(), system);
  EXPECT_FALSE(system.empty());
}

TEST(TimeZoneTest, PathsNameTheZoneAfterTheLastZoneinfo) {
  // "right" is dropped like "posix". A path without a zoneinfo directory, or with an unacceptable
  // name after it, gives no zone.
  const struct {
    const char* path;
    std::optional<std::string> zone;
  } cases[] = {
      {"/usr/share/zoneinfo/America/New_York", "America/New_York"},
      {"/usr/share/zoneinfo/right/Asia/Kolkata", "Asia/Kolkata"},
      {"/x/zoneinfo/y/zoneinfo/Etc/GMT+5", "Etc/GMT+5"},
      {"/etc/localtime", std::nullopt},
      {"/usr/share/zoneinfo/EST5EDT", std::nullopt},
      {"/usr/share/zoneinfo/Bad Name/X", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zoneNameFromPath(c.path), c.zone) << c.path;
  }
  // GMT is valid without a slash, although EST5EDT above is not.
  EXPECT_TRUE(isValidZoneName("GMT"));
  EXPECT_FALSE(isValidZoneName("1Zone/X"));
  EXPECT_FALSE(isValidZoneName(""));
}

TEST(TimeZoneTest, OffsetsAreWrittenAsSignedHoursAndMinutes) {
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  EXPECT_EQ(utcOffsetSpec(hours(5) + minutes(30)), "UTC+05:30");
  EXPECT_EQ(utcOffsetSpec(-(hours(3) + minutes(30))), "UTC-03:30");
  EXPECT_EQ(utcOffsetSpec(seconds(0)), "UTC+00:00");
  // Seconds are cut off, and an offset of zero minutes takes a plus sign even when it was slightly
  // negative.
  EXPECT_EQ(utcOffsetSpec(seconds(-59)), "UTC+00:00");
  EXPECT_EQ(utcOffsetSpec(hours(14)), "UTC+14:00");
}

}  // namespace
}  // namespace tessarel::time_zone_test
