/*
 * Covers the rules behind the trigger rows and settings: which actions a row offers, its summary
 * line, the tab chosen by a slug, and when a delayed one-shot runs. The first two build a trigger
 * from JSON and compare the result as text. The rules take their inputs as arguments, including
 * the current time and the date format, so results don't depend on a clock or locale.
 */
#include "shared/src/triggers/widgets/trigger_scope_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tessarel::trigger_scope_rules_test {
namespace {

BoardTrigger trigger(const Json& extra) {
  Json object = {{"uid", "t1"}, {"status", "ACTIVE"}, {"kind", "CRON"}, {"delivery_mode", "TURN"}};
  for (const auto& [key, value] : extra.items()) object[key] = value;
  return BoardTrigger::fromJson(object);
}

// Pause and resume use the labels carried by the offer, since a managed trigger says "Turn off"
// where another says "Pause". "Edit" and "Delete" are words of this helper, so those rows check
// the flags and not a label.
std::string offerText(const TriggerRowOffer& offer) {
  std::vector<std::string> parts;
  if (offer.edit) parts.emplace_back("Edit");
  if (offer.pause) parts.push_back(offer.pauseLabel);
  if (offer.resume) parts.push_back(offer.resumeLabel);
  if (offer.remove) parts.emplace_back("Delete");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text.empty() ? "nothing" : text;
}

TEST(TriggerScopeRulesTest, EachTriggerOffersTheActionsItsStateAndOwnerAllow) {
  // Managed triggers can be switched on or off but not edited or deleted, and in the blocked or
  // error state they offer nothing. Unmanaged ones keep edit and delete in those two states.
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"managed", true}, {"status", "ACTIVE"}}, "Turn off"},
      {{{"managed", true}, {"status", "PAUSED"}}, "Turn on"},
      {{{"managed", true}, {"status", "BLOCKED"}}, "nothing"},
      {{{"managed", true}, {"status", "ERROR"}}, "nothing"},
      {{{"status", "ACTIVE"}}, "Edit, Pause, Delete"},
      {{{"status", "PAUSED"}}, "Edit, Resume, Delete"},
      {{{"status", "BLOCKED"}}, "Edit, Delete"},
      {{{"status", "ERROR"}}, "Edit, Delete"},
      {{{"status", "FIRING"}}, "nothing"},
      {{{"status", "DISABLED"}}, "nothing"},
      {{{"status", "COMPLETE"}}, "nothing"},
  };
  for (const auto& [extra, expected] : cases) EXPECT_EQ(offerText(triggerRowOffer(trigger(extra))), expected) << extra;
}

TEST(TriggerScopeRulesTest, TheSummaryJoinsTimingStatusPauseReasonAndLastError) {
  // The caller supplies the date format. Ten characters keep the date, so 2026-01-02T08:00:00.000Z
  // becomes 2026-01-02.
  const auto when = [](const DateTime& at) { return at.toIso8601Utc().substr(0, 10); };
  // Parts with nothing to say are left out along with their separator: a blank pause reason adds
  // nothing. An event trigger shows its condition in place of a cadence, or a general phrase when
  // it has none.
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"cadence", "daily"}, {"pause_reason", "  "}}, "Daily · Active"},
      {{{"cadence", "daily"}, {"next_run_at", "2026-01-02T08:00:00Z"}}, "Daily · next 2026-01-02 · Active"},
      {{{"kind", "EVENT"}, {"status", "ERROR"}, {"last_error", " Board not found "}},
       "When its condition is met · Error · Board not found"},
      {{{"kind", "EVENT"}, {"condition", "A quote is accepted"}}, "A quote is accepted · Active"},
      {{{"cadence", "weekday"}, {"status", "PAUSED"}, {"pause_reason", "Paused by you"}},
       "Weekdays · Paused · Paused by you"},
  };
  for (const auto& [extra, expected] : cases) EXPECT_EQ(triggerSummary(trigger(extra), when), expected) << extra;
}

TEST(TriggerScopeRulesTest, TheTabSlugIsTrimmedInAnyCaseAndAnythingElseIsYours) {
  EXPECT_EQ(triggerSettingsTabFromSlug(" SUBJECT "), TriggerSettingsTab::subject);
  EXPECT_EQ(triggerSettingsTabFromSlug("subject"), TriggerSettingsTab::subject);
  EXPECT_EQ(triggerSettingsTabFromSlug("yours"), TriggerSettingsTab::yours);
  // An unknown slug falls back to yours without an error, just as a missing one does.
  EXPECT_EQ(triggerSettingsTabFromSlug("board"), TriggerSettingsTab::yours);
  EXPECT_EQ(triggerSettingsTabFromSlug(std::nullopt), TriggerSettingsTab::yours);
}

TEST(TriggerScopeRulesTest, AOneShotRunsTheDelayAfterNow) {
  const DateTime now = DateTime::utc(2026, 1, 2, 8, 0);
  EXPECT_EQ(triggerRunAt(now, 7, AgentTriggerDelayUnit::hours).toIso8601Utc(), "2026-01-02T15:00:00.000Z");
  // 90 seconds carry into the minutes: 08:00:00 becomes 08:01:30.
  EXPECT_EQ(triggerRunAt(now, 90, AgentTriggerDelayUnit::seconds).toIso8601Utc(), "2026-01-02T08:01:30.000Z");
  EXPECT_EQ(triggerRunAt(now, 1, AgentTriggerDelayUnit::minutes).toIso8601Utc(), "2026-01-02T08:01:00.000Z");
}

TEST(TriggerScopeRulesTest, ADelayPastACenturyRunsACenturyAfterNowRatherThanOverflowing) {
  const DateTime now = DateTime::utc(2026, 1, 2, 8, 0);
  // 876,600 hours are 36,525 days, or 100 times 365.25. The years crossed hold 24 leap days, as
  // 2100 has none, so 100 calendar years are 36,524 days and the result falls one day later, on
  // January 3.
  const std::string century = triggerRunAt(now, 876'600, AgentTriggerDelayUnit::hours).toIso8601Utc();
  EXPECT_EQ(century, "2126-01-03T08:00:00.000Z") << "36,525 days";
  EXPECT_EQ(triggerRunAt(now, 9'999'999'999, AgentTriggerDelayUnit::hours).toIso8601Utc(), century);
  // The largest 64-bit count leaves no room to add even the current time, so the delay has to be
  // capped before any arithmetic that could overflow.
  EXPECT_EQ(triggerRunAt(now, std::numeric_limits<std::int64_t>::max(), AgentTriggerDelayUnit::seconds).toIso8601Utc(),
            century);
}

}  // namespace
}  // namespace tessarel::trigger_scope_rules_test
