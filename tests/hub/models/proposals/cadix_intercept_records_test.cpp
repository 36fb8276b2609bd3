/*
 * Pins how overrides, automation dials and hold points are read from JSON, and how an override's
 * expiry is judged and computed. Loose members are wrapped into an object and passed to fromJson,
 * which falls back to defaults for odd members but throws when the record itself is no object. The
 * expiry rules take their reference time as an argument, so no case here reads the clock.
 */
#include "hub/models/proposals/cadix_intercept_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace cadix::intercept_records_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;

const DateTime kNow = DateTime::utc(2026, 8, 4, 12, 0, 0);

Json object(const std::string& members) { return tessarel::parseJson("{" + members + "}"); }

TEST(CadixInterceptRecordsTest, CountsFlagsAndTextsReadLeniently) {
  const struct {
    const char* members;
    // Numbers are cut toward zero, 3.9 to 3 and -3.9 to -3. A text converts when it is a whole
    // number, so "3" gives 3 but "3.9" gives 0, as does the boolean true.
    std::int64_t fireCount;
    bool active;
  } cases[] = {
      {R"("fireCount": "3")", 3, false},   {R"("fireCount": 3.9)", 3, false},  {R"("fireCount": -3.9)", -3, false},
      {R"("fireCount": "3.9")", 0, false}, {R"("fireCount": true)", 0, false}, {"", 0, false},
      {R"("active": "TRUE")", 0, true},    {R"("active": 1)", 0, false},       {R"("active": true)", 0, true},
      {R"("active": null)", 0, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.members);
    const CadixOverride record = CadixOverride::fromJson(object(row.members));
    EXPECT_EQ(record.fireCount, row.fireCount);
    EXPECT_EQ(record.active, row.active);
  }
  const CadixOverride record =
      CadixOverride::fromJson(object(R"("id": 42, "premiseText": null, "scope": "PROJECT", "stale": "true")"));
  EXPECT_EQ(record.id, "42");
  EXPECT_EQ(record.premiseText, "");
  EXPECT_EQ(record.scope, "PROJECT");
  EXPECT_TRUE(record.stale);
  // Leniency ends at the record itself: an array in its place raises a type error instead of
  // giving a default override. The cast to void marks the unused result as discarded on purpose.
  EXPECT_THROW((void)CadixOverride::fromJson(Json::array()), tessarel::JsonTypeError);
}

TEST(CadixInterceptRecordsTest, LevelsMatchTheirWireValuesExactly) {
  const struct {
    const char* members;
    // Lower case, a number or a missing member lands on proposeOnly, so a garbled value doesn't
    // select one of the two autoCommit levels.
    CadixAutomationLevel level;
  } cases[] = {
      {R"("level": "AUTO_COMMIT_ALWAYS")", CadixAutomationLevel::autoCommitAlways},
      {R"("level": "AUTO_COMMIT_UNDER_LIMIT")", CadixAutomationLevel::autoCommitUnderLimit},
      {R"("level": "auto_commit_always")", CadixAutomationLevel::proposeOnly},
      {R"("level": 2)", CadixAutomationLevel::proposeOnly},
      {"", CadixAutomationLevel::proposeOnly},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.members);
    EXPECT_EQ(CadixAutomationDial::fromJson(object(row.members)).level, row.level);
  }
  // A round trip: a level written with wireValue must come back as itself. The list is kept by
  // hand, so a new level is covered once it is added here.
  for (const auto level : {CadixAutomationLevel::proposeOnly, CadixAutomationLevel::autoCommitUnderLimit,
                           CadixAutomationLevel::autoCommitAlways}) {
    EXPECT_EQ(automationLevelFromJson(Json(std::string(wireValue(level)))), level);
  }
  const CadixAutomationDial dial = CadixAutomationDial::fromJson(
      object(R"("jobKey": "invoice_match", "limitCents": "250", "locked": "True", "lockReason": "Set by finance")"));
  EXPECT_EQ(dial.limitCents, 250);
  EXPECT_TRUE(dial.locked);
  EXPECT_EQ(dial.lockReason, "Set by finance");
}

TEST(CadixInterceptRecordsTest, HoldPointsReadTheirCatches) {
  const CadixHoldPoint hold = CadixHoldPoint::fromJson(object(
      R"("id": "hp-1", "subjectType": "SUPPLIER", "subjectKey": "steelco", "active": true, "caughtCount": 1.0)"));
  EXPECT_EQ(hold.subjectKey, "steelco");
  EXPECT_TRUE(hold.active);
  // The count arrives as the real number 1.0 and has to come out as the integer 1.
  EXPECT_EQ(hold.caughtCount, 1);
}

TEST(CadixInterceptRecordsTest, AnOverrideLapsesOnlyAfterAnExpiryThatParses) {
  const auto lapsed = [](const std::string& expiresAt) {
    // Built as a Json value and not through object(), so the text needs no quoting of its own.
    return CadixOverride::fromJson(Json{{"expiresAt", expiresAt}}).lapsed(kNow);
  };
  EXPECT_TRUE(lapsed("2026-08-04T11:59:59Z"));
  // The limit is strict: at the very second of its expiry an override still holds, and it lapses
  // after that. An empty or unreadable expiry doesn't lapse it at all.
  EXPECT_FALSE(lapsed("2026-08-04T12:00:00Z"));
  EXPECT_FALSE(lapsed("2026-08-04T12:00:01Z"));
  EXPECT_FALSE(lapsed(""));
  EXPECT_FALSE(lapsed("soon"));
}

TEST(CadixInterceptRecordsTest, DurationsExpireInUtcFromTheGivenTime) {
  // TZ has to be set before DateTime::local is called, or the expected UTC texts would depend on
  // the machine's zone.
  setenv("TZ", "Pacific/Auckland", 1);
  tzset();
  // In UTC this is 21:05 on 3 August, as Auckland is 12 hours ahead. Seven days later is 10 August
  // 21:05 and thirty days later 2 September 21:05.
  const DateTime local = DateTime::local(2026, 8, 4, 9, 5);
  // No end is expressed as an empty value and not as a far-off date, so callers have to check
  // before using it.
  EXPECT_EQ(expiryFrom(OverrideDuration::untilReleased, local), std::nullopt);
  const auto week = expiryFrom(OverrideDuration::sevenDays, local);
  ASSERT_TRUE(week);
  EXPECT_TRUE(week->isUtc());
  EXPECT_EQ(week->toIso8601Utc(), "2026-08-10T21:05:00.000Z");
  EXPECT_EQ(expiryFrom(OverrideDuration::thirtyDays, local)->toIso8601Utc(), "2026-09-02T21:05:00.000Z");
  EXPECT_EQ(label(OverrideDuration::untilReleased), "Until I release it");
  EXPECT_EQ(label(OverrideDuration::thirtyDays), "30 days");
  EXPECT_EQ(toString(OverrideDuration::sevenDays), "OverrideDuration.sevenDays");
}

}  // namespace
}  // namespace cadix::intercept_records_test
