/*
 * Covers daily logs from JSON reading through ordering to the texts a diary shows, and the view
 * state that decides which form and thread are open. Mistyped members turn into empty values
 * instead of errors, and the list comes out latest first. Days are handled as local calendar days,
 * so the fixture sets a time zone with daylight saving and replaces the clock. The view state is
 * tested apart from it, as one sequence in which each step builds on the state left by the one
 * before.
 */
#include "hub/models/cadix_daily_log.h"
#include "hub/models/daily_log_view_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/async/clock.h"

namespace cadix::daily_log_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;

// Auckland, Thursday 5 March 2026 at ten in the morning (13 hours ahead of UTC, daylight saving until 5 April).
class CadixDailyLogTest : public testing::Test {
 protected:
  CadixDailyLogTest() { setenv("TZ", "Pacific/Auckland", 1); }

  static CadixDailyLog read(const char* text) { return CadixDailyLog::fromJson(Json::parse(text)); }

  tessarel::platform::VirtualClock clock_{DateTime::local(2026, 3, 5, 10).microsecondsSinceEpoch() / 1000};
  // Built from clock_, so it must be declared after it. Members are destroyed in reverse order,
  // which ends this scope while the clock still exists.
  tessarel::platform::ScopedClock onClock_{clock_};
};

TEST_F(CadixDailyLogTest, APercentageSentAsTextReadsZeroAndAnIntegerReadsAsItsReal) {
  EXPECT_EQ(read(R"({"percentComplete": "40"})").percentComplete, 0.0);
  EXPECT_EQ(read(R"({"percentComplete": 37})").percentComplete, 37.0);
  EXPECT_EQ(read(R"({"percentComplete": 37.5})").percentComplete, 37.5);
}

// The two texts name the same day but different instants: local midnight of 5 March is 11:00 UTC
// on the 4th, 13 hours before midnight UTC of the 5th.
TEST_F(CadixDailyLogTest, ADateWithoutAZoneIsLocalMidnightAndOneWithZIsUtc) {
  const CadixDailyLog local = read(R"({"loggedAt": "2026-03-05"})");
  EXPECT_FALSE(local.loggedAt.isUtc());
  EXPECT_EQ(local.loggedAt, DateTime::local(2026, 3, 5));
  const CadixDailyLog utc = read(R"({"loggedAt": "2026-03-05T00:00:00Z"})");
  EXPECT_TRUE(utc.loggedAt.isUtc());
  EXPECT_EQ(utc.loggedAt, DateTime::utc(2026, 3, 5));
}

TEST_F(CadixDailyLogTest, MistypedMembersReadAsEmptyOrNone) {
  // A mistyped text member becomes "", an optional one becomes none, so a wind speed sent as "12"
  // is not taken as 12. The bare "t2" is dropped from the line items, which moves "Frame" to index
  // 1. Files given as an object count as no files.
  const CadixDailyLog log = read(
      R"({"id": 4, "summary": ["x"], "groundCondition": 3, "windSpeedKmh": "12", "rainfallMm": 0.4,
          "lineItems": [{"id": "t1"}, "t2", {"id": "t3", "name": "Frame"}], "files": {"id": "f"}})");
  EXPECT_EQ(log.id, "");
  EXPECT_EQ(log.summary, "");
  EXPECT_FALSE(log.groundCondition);
  EXPECT_FALSE(log.windSpeedKmh);
  EXPECT_EQ(log.rainfallMm, 0.4);
  ASSERT_EQ(log.lineItems.size(), 2u);
  EXPECT_EQ(log.lineItems[0].label(), "Untitled task") << "an unnamed task shows no id";
  EXPECT_EQ(log.lineItems[1].label(), "Frame");
  EXPECT_TRUE(log.files.empty());
}

TEST_F(CadixDailyLogTest, OneTemperatureIsWeatherAndALabourSummaryIsNot) {
  // Any one of these members is enough for a log to have weather, so a view need not wait for the
  // full set.
  EXPECT_TRUE(read(R"({"tempMinC": 4})").hasWeather());
  EXPECT_TRUE(read(R"({"weather": "Fine"})").hasWeather());
  EXPECT_TRUE(read(R"({"groundCondition": "Firm"})").hasWeather());
  EXPECT_FALSE(read(R"({"labourSummary": "6 on site"})").hasWeather());
}

TEST_F(CadixDailyLogTest, ListsThatAreNoArrayHoldNothing) {
  // An object that wraps the list in "items" is not unwrapped; it gives an empty list like the
  // other replies.
  for (const char* reply : {"[]", R"({"items": [{"id": "a"}]})", "null", R"("a")"}) {
    EXPECT_TRUE(dailyLogsFromReply(Json::parse(reply)).empty()) << reply;
  }
}

TEST_F(CadixDailyLogTest, TheListIsLatestInstantFirstAndAnUndatedEntryTakesNow) {
  // The order follows instants, not the written dates. 11:00 UTC on the 4th is 00:00 local on the
  // 5th, so it comes after 09:00 local on the 5th and before the 3rd. The undated entry takes the
  // clock's time, the latest of the four, and the 7 is dropped.
  const std::vector<CadixDailyLog> logs = dailyLogsFromReply(Json::parse(R"([
      {"id": "utc-4th", "loggedAt": "2026-03-04T11:00:00.000Z"},
      {"id": "local-3rd", "loggedAt": "2026-03-03"},
      7,
      {"id": "undated"},
      {"id": "local-5th-9am", "loggedAt": "2026-03-05T09:00:00"}])"));
  std::vector<std::string> ids;
  for (const CadixDailyLog& log : logs) ids.push_back(log.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"undated", "local-5th-9am", "utc-4th", "local-3rd"}));
}

TEST_F(CadixDailyLogTest, TheDayLabelIsTheLocalDayWhateverZoneTheValueWasReadIn) {
  // Local midnight of the 5th, stored by the server in UTC: still the 5th here.
  EXPECT_EQ(formatDiaryDay(DateTime::parse("2026-03-04T11:00:00.000Z")), "Thu 5 Mar 2026");
  EXPECT_EQ(formatDiaryDay(DateTime::local(2026, 3, 5)), "Thu 5 Mar 2026");
  EXPECT_EQ(formatDiaryDay(DateTime::local(2026, 11, 30, 23, 59)), "Mon 30 Nov 2026");
}

TEST_F(CadixDailyLogTest, TodayIsLocalMidnightOnTheClock) { EXPECT_EQ(diaryToday(), DateTime::local(2026, 3, 5)); }

TEST_F(CadixDailyLogTest, DayStepsAreCalendarDaysAcrossTheEndOfDaylightSaving) {
  // 5 April 2026 has 25 hours in Auckland: a day on from its midnight is the 6th, not 23:00 of the 5th.
  const DateTime fifth = DateTime::local(2026, 4, 5);
  EXPECT_EQ(shiftDiaryDay(fifth, 1), DateTime::local(2026, 4, 6));
  EXPECT_EQ(formatDiaryDay(shiftDiaryDay(fifth, 1)), "Mon 6 Apr 2026");
  // Going back also crosses 25 hours and must land on the same midnight, so stepping forward and
  // back loses nothing.
  EXPECT_EQ(shiftDiaryDay(shiftDiaryDay(fifth, 1), -1), fifth);
  // 27 September 2026 has 23 hours.
  EXPECT_EQ(shiftDiaryDay(DateTime::local(2026, 9, 26, 14, 30), 1), DateTime::local(2026, 9, 27, 14, 30));
  // A UTC value keeps its wall time here and becomes local.
  const DateTime stepped = shiftDiaryDay(DateTime::parse("2026-03-04T11:00:00.000Z"), -1);
  // 11:00 UTC on the 4th is local midnight of the 5th, so one day back is local midnight of the
  // 4th.
  EXPECT_EQ(stepped, DateTime::local(2026, 3, 4));
}

TEST_F(CadixDailyLogTest, AWallTimeInTheSpringGapTakesTheFirstTimeAfterIt) {
  // 02:00 to 03:00 on 27 September 2026 does not exist in Auckland.
  const DateTime stepped = shiftDiaryDay(DateTime::local(2026, 9, 26, 2, 30), 1);
  // The missing hour must neither leave the step on the 26th nor push it on to the 28th.
  EXPECT_EQ(formatDiaryDay(stepped), "Sun 27 Sep 2026");
}

TEST_F(CadixDailyLogTest, TheLabelsRoundHalvesAwayAndCountFiles) {
  struct Row {
    double percent;
    std::string label;
    double fill;
  };
  // The label keeps values outside 0 to 100, while the fill is held between 0 and 1: 120 reads
  // "120%" with a full bar, -5 reads "-5%" with an empty one. The fill uses the unrounded value,
  // so 0.4 reads "0%" but fills 0.004.
  for (const Row& row : {Row{37.5, "38% COMPLETE", 0.375}, Row{120, "120% COMPLETE", 1.0},
                         Row{0.4, "0% COMPLETE", 0.004}, Row{-5, "-5% COMPLETE", 0.0}}) {
    EXPECT_EQ(diaryPercentLabel(row.percent), row.label) << row.percent;
    EXPECT_DOUBLE_EQ(diaryPercentFill(row.percent), row.fill) << row.percent;
  }
  EXPECT_EQ(diaryFileCountLabel(1), "1 FILE");
  EXPECT_EQ(diaryFileCountLabel(2), "2 FILES");
  // This is the value that tells the rounding rules apart: half away from zero gives 13, half to
  // even would give 12. With 37.5 both give 38.
  EXPECT_EQ(diaryWindText(12.5), "13 km/h");
  EXPECT_EQ(diaryWindText(std::nullopt), "\u2014");
  // Rain is not rounded to whole numbers as wind is; a whole value merely loses its decimals. A
  // missing value shows as a dash, which keeps it apart from a measured 0.
  EXPECT_EQ(diaryRainText(12.0), "12 mm");
  EXPECT_EQ(diaryRainText(0.4), "0.4 mm");
  EXPECT_EQ(diaryRainText(std::nullopt), "\u2014");
}

TEST_F(CadixDailyLogTest, TheFileTooltipNamesEachFileOrItsId) {
  const CadixDailyLog log = read(R"({"files": [{"id": "f1", "name": "slab.jpg"}, {"id": "f2", "name": ""}]})");
  EXPECT_EQ(diaryFileNames(log.files), "slab.jpg\nUnnamed file") << "a file without a name shows no id";
  // The ids keep the unnamed file too, so nothing is lost by the tooltip's replacement text.
  EXPECT_EQ(log.fileIds(), (std::vector<std::string>{"f1", "f2"}));
}

}  // namespace
}  // namespace cadix::daily_log_test

namespace cadix::daily_log_view_state_test {
namespace {

TEST(DailyLogViewStateTest, TheFormIsNewOrOneCorrectionAndOneThreadIsUnfoldedAtATime) {
  DailyLogViewState state;
  EXPECT_FALSE(state.formShown());
  EXPECT_STREQ(state.headerLabel(), "+ Log entry");
  const CadixDailyLog first =
      CadixDailyLog::fromJson(Json::parse(R"({"id": "e1", "loggedAt": "2026-03-05T00:00:00Z"})"));
  const CadixDailyLog second =
      CadixDailyLog::fromJson(Json::parse(R"({"id": "e2", "loggedAt": "2026-03-05T00:00:00Z"})"));
  state.edit(first);
  EXPECT_EQ(state.formKey(), "daily_log_form_e1");
  state.edit(second);
  EXPECT_EQ(state.formKey(), "daily_log_form_e2") << "another entry is a fresh form";
  // Opening the new entry form during a correction drops that correction, and starting a
  // correction further down closes the new entry form. The two never hold together in this
  // sequence.
  state.toggleNewEntry();
  EXPECT_EQ(state.formKey(), "daily_log_form_new");
  EXPECT_FALSE(state.corrected);
  EXPECT_STREQ(state.headerLabel(), "Close form");
  state.edit(first);
  EXPECT_FALSE(state.newEntry);
  // The header offers "Close form" for a new entry but not for a correction, although a form is
  // shown in both cases.
  EXPECT_STREQ(state.headerLabel(), "+ Log entry");
  state.formDone();
  EXPECT_FALSE(state.formShown());

  state.toggleEntry("e1");
  // Unfolding e2 folds e1, since one id is held. Toggling the id that is already held clears it.
  state.toggleEntry("e2");
  EXPECT_EQ(state.unfoldedId, "e2");
  state.toggleEntry("e2");
  EXPECT_FALSE(state.unfoldedId);
}

}  // namespace
}  // namespace cadix::daily_log_view_state_test
