/*
 * Checks that a schedule projection keeps the usable parts of a reply and reads malformed ones as
 * empty instead of throwing.
 */
#include "hub/models/cadix_schedule_projection.h"

#include <gtest/gtest.h>

namespace cadix {
namespace {

using tessarel::Json;

TEST(CadixScheduleProjectionTest, KeepsWhatTheScheduleViewCountsAndReadsMalformedMembersAsEmpty) {
  // Of the working days, 2.9 is cut to 2 and the text "3" is dropped. Five of the six activities
  // are objects and stay, the one with a numeric id under an empty id.
  const CadixScheduleProjection full = CadixScheduleProjection::fromJson(Json::parse(R"({
    "projectId": "p1", "projectStart": "2025-03-01T00:00:00Z", "forecastFinish": "2025-06-30T10:00:00Z",
    "calendar": {"workingDays": [1, 2.9, "3", 4, 5]},
    "activities": [{"id": "a1", "baselineStart": "2025-03-03T00:00:00Z"}, {"id": 7},
                   {"id": "a3", "baselineStart": "not a date"}, "skipped",
                   {"id": "a4", "baselineStart": "2025-03-10T00:00:00Z"}, {"id": "a5", "critical": true}],
    "criticalPath": ["a1", 2, "a4"]})"));
  ASSERT_TRUE(full.forecastFinish);
  // The finish is sent in UTC but held as local time, so it is compared as a moment and not field
  // by field.
  EXPECT_FALSE(full.forecastFinish->isUtc());
  EXPECT_TRUE(full.forecastFinish->isAtSameMomentAs(tessarel::DateTime::utc(2025, 6, 30, 10)));
  EXPECT_EQ(full.workingDays, (std::vector<int>{1, 2, 4, 5}));
  ASSERT_EQ(full.activities.size(), 5u);
  EXPECT_EQ(full.activities[1].id, "");
  // Only a1 and a4 count: a3 has no readable baseline start, and two others have none.
  EXPECT_EQ(full.baselineCount(), 2u);
  EXPECT_EQ(full.criticalPath, (std::vector<std::string>{"a1", "a4"}));

  // Each row breaks a different level, from the calendar itself to the list inside it.
  const struct {
    const char* label;
    const char* json;
  } empties[] = {
      {"no calendar", R"({"activities": {}, "criticalPath": "a1"})"},
      {"a calendar that is no object", R"({"calendar": [1, 2], "forecastFinish": 5})"},
      {"working days that are no list", R"({"calendar": {"workingDays": 5}, "forecastFinish": "soon"})"},
  };
  for (const auto& c : empties) {
    const CadixScheduleProjection projection = CadixScheduleProjection::fromJson(Json::parse(c.json));
    EXPECT_TRUE(projection.workingDays.empty()) << c.label;
    EXPECT_TRUE(projection.activities.empty()) << c.label;
    EXPECT_TRUE(projection.criticalPath.empty()) << c.label;
    EXPECT_FALSE(projection.forecastFinish) << c.label;
  }
}

}  // namespace
}  // namespace cadix
