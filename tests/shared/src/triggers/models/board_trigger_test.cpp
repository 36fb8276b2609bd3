/*
 * Pins how a trigger, a page of triggers and a scope are built, and which bad input is tolerated.
 * Cadence, origin, max_runs and next_run_at fall back to a default when they can't be used, while
 * a bad status, kind, delivery mode or stop type makes the whole read fail. The tables start from
 * one readable trigger and change a key or two, so a failing row points at the rule it covers.
 * Scopes are tested for equality and hashing as well, since they serve as keys.
 */
#include "shared/src/triggers/models/board_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "shared/src/triggers/models/trigger_scope.h"

namespace tessarel::board_trigger_test {
namespace {

// A readable trigger with `extra` merged over it.
Json triggerJson(const Json& extra = Json::object()) {
  Json object = {{"uid", "t1"}, {"status", "ACTIVE"}, {"kind", "CRON"}, {"delivery_mode", "TURN"}};
  // Assignment replaces a key that is already there, so {"status": "FIRING"} overrides ACTIVE. A
  // key can be added, replaced or set to null this way, but not removed.
  for (const auto& [key, value] : extra.items()) object[key] = value;
  return object;
}

// Turns the outcome into text. A trigger that reads gives "read", which matches no expected
// message, so a row that should fail can't pass by succeeding. Catching std::exception lets errors
// of different types share one table.
std::string failureOf(const Json& object) {
  try {
    (void)BoardTrigger::fromJson(object);
    return "read";
  } catch (const std::exception& error) {
    return error.what();
  }
}

TEST(BoardTriggerTest, ReadsEachFieldByItsRule) {
  struct Case {
    const char* label;
    Json extra;
    // Picks the field under test and renders it as text, so rows about strings, numbers and dates
    // fit one table.
    std::function<std::string(const BoardTrigger&)> field;
    std::string expected;
  };
  const auto id = [](const BoardTrigger& t) { return t.id; };
  const auto cadence = [](const BoardTrigger& t) { return std::string(t.cadence.toJson()); };
  const auto origin = [](const BoardTrigger& t) { return std::string(t.origin.toJson()); };
  const auto stop = [](const BoardTrigger& t) { return std::string(t.stopType.toJson()); };
  const auto maxRuns = [](const BoardTrigger& t) { return std::to_string(t.maxRuns); };
  const auto title = [](const BoardTrigger& t) { return t.displayTitle(); };
  // A next run is optional; "none" stands for its absence and can't be confused with a date.
  const auto next = [](const BoardTrigger& t) { return t.nextRunAt ? t.nextRunAt->toIso8601Utc() : "none"; };
  // Fallbacks depend on the type as well as the value. A uid that is text decides the id, while
  // the number 42 is passed over for "t2". For max_runs, 1.0 counts as 1, but 1.5 and the text "3"
  // both become 0. An unusable next run leaves the field empty instead of failing the trigger.
  const std::vector<Case> cases = {
      {"a text uid is the id, trimmed", {{"uid", " t9 "}, {"id", "x"}}, id, "t9"},
      {"a numeric uid gives way to id", {{"uid", 42}, {"id", "t2"}}, id, "t2"},
      {"cadence is compared trimmed in lower case", {{"cadence", " WEEKDAY "}}, cadence, "weekday"},
      {"an unnamed cadence is custom", {{"cadence", "cron"}}, cadence, "custom"},
      {"a missing cadence is custom", {}, cadence, "custom"},
      {"origin in lower case reads its member", {{"origin", "pm_cadix"}}, origin, "PM_CADIX"},
      {"an unknown origin is chat", {{"origin", "SOMETHING"}}, origin, "CHAT_TRIGGER"},
      {"an empty stop type is none", {{"stop_type", ""}}, stop, "NONE"},
      {"stop type MAX_RUNS", {{"stop_type", "max_runs"}}, stop, "MAX_RUNS"},
      {"an integral real max_runs is its integer", {{"max_runs", 1.0}}, maxRuns, "1"},
      {"a fractional max_runs is 0", {{"max_runs", 1.5}}, maxRuns, "0"},
      {"a text max_runs is 0", {{"max_runs", "3"}}, maxRuns, "0"},
      {"a managed cadix trigger is titled by its origin",
       {{"managed", true}, {"origin", "PM_CADIX"}, {"prompt", "Nudge"}},
       title,
       "Project cadix"},
      {"an unmanaged one by its prompt", {{"prompt", " Check the quote "}}, title, "Check the quote"},
      {"a blank prompt gives the schedule id", {{"prompt", "  "}, {"schedule_id", "sch-1"}}, title, "sch-1"},
      {"a zoned next run", {{"next_run_at", "2026-01-02T08:00:00Z"}}, next, "2026-01-02T08:00:00.000Z"},
      {"a next run that is no date is none", {{"next_run_at", "soon"}}, next, "none"},
      {"a next run of another type is none", {{"next_run_at", 5}}, next, "none"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(row.field(BoardTrigger::fromJson(triggerJson(row.extra))), row.expected) << row.label;
  }
}

TEST(BoardTriggerTest, AnUnreadableTriggerFailsWithItsMessage) {
  struct Case {
    const char* label;
    Json object;
    std::string message;
  };
  // The key is erased from a finished object because merging extras can't take one away.
  Json noKind = triggerJson();
  noKind.erase("kind");
  Json noDelivery = triggerJson();
  noDelivery.erase("delivery_mode");
  Json noStatus = triggerJson();
  noStatus.erase("status");
  // In the first row the uid is text, so its blanks are an error even though a usable id stands
  // beside it. In the second a null uid hands over to id, and the message then names id. The last
  // row has two bad keys and expects the status message, which fixes status as being read before
  // kind.
  const std::vector<Case> cases = {
      {"a blank uid does not fall back to id", triggerJson({{"uid", "  "}, {"id", "t2"}}),
       "BoardTrigger.uid is required"},
      {"no uid and a blank id", triggerJson({{"uid", nullptr}, {"id", " "}}), "BoardTrigger.id is required"},
      {"no kind", noKind, "Unknown trigger kind: null"},
      {"an unknown kind", triggerJson({{"kind", "DAILY"}}), "Unknown trigger kind: DAILY"},
      {"no delivery mode", noDelivery, "Unknown trigger delivery mode: null"},
      {"an unknown stop type", triggerJson({{"stop_type", "LATER"}}), "Unknown trigger stop type: LATER"},
      {"no status", noStatus, "Unknown agent trigger state: null"},
      {"the first failing key decides", triggerJson({{"status", "NOPE"}, {"kind", "NOPE"}}),
       "Unknown agent trigger state: NOPE"},
  };
  for (const Case& row : cases) EXPECT_EQ(failureOf(row.object), row.message) << row.label;
  // A value of the wrong JSON type is a different error from an unknown word. Here "yes" is no
  // boolean and 3 is no text, and neither gets the leniency that max_runs and next_run_at have.
  EXPECT_THROW((void)BoardTrigger::fromJson(triggerJson({{"managed", "yes"}})), JsonTypeError);
  EXPECT_THROW((void)BoardTrigger::fromJson(triggerJson({{"status", 3}})), JsonTypeError);
}

TEST(BoardTriggerTest, OnlyAnUnmanagedTriggerInAMutableStateCanBeEdited) {
  EXPECT_TRUE(BoardTrigger::fromJson(triggerJson({{"status", "blocked"}})).canEdit());
  EXPECT_FALSE(BoardTrigger::fromJson(triggerJson({{"status", "FIRING"}})).canEdit());
  // The status is still ACTIVE here, so it is the managed flag alone that forbids editing.
  EXPECT_FALSE(BoardTrigger::fromJson(triggerJson({{"managed", true}})).canEdit());
  // One-shot needs the stop type MAX_RUNS together with a limit of exactly one. The real 1.0
  // qualifies because it is read as the integer 1; a limit of 2 does not.
  EXPECT_TRUE(BoardTrigger::fromJson(triggerJson({{"stop_type", "MAX_RUNS"}, {"max_runs", 1.0}})).isOneShot());
  EXPECT_FALSE(BoardTrigger::fromJson(triggerJson({{"stop_type", "MAX_RUNS"}, {"max_runs", 2}})).isOneShot());
}

TEST(BoardTriggerTest, APageSkipsNonObjectsAndFailsWholeOnOneBadTrigger) {
  // Three tolerances at once: the number 5 is dropped from the list, a null flag reads as false,
  // and the cursor loses its blanks.
  const BoardTriggerPage page = BoardTriggerPage::fromJson(
      Json{{"triggers", Json::array({5, triggerJson()})}, {"truncated", nullptr}, {"next_cursor", " c2 "}});
  // An assertion that stops the test, because the next line indexes the first trigger.
  ASSERT_EQ(page.triggers.size(), 1U);
  EXPECT_EQ(page.triggers[0].id, "t1");
  EXPECT_FALSE(page.truncated);
  EXPECT_EQ(page.nextCursor, "c2");
  EXPECT_TRUE(BoardTriggerPage::fromJson(Json::object()).triggers.empty());
  Json broken = triggerJson();
  broken.erase("kind");
  // A readable trigger ahead of the broken one doesn't save the page. Skipping is for entries that
  // are not objects at all.
  EXPECT_THROW((void)BoardTriggerPage::fromJson(Json{{"triggers", Json::array({triggerJson(), broken})}}), FormatError);
  EXPECT_THROW((void)BoardTriggerPage::fromJson(Json{{"triggers", "many"}}), JsonTypeError);
}

TEST(TriggerScopeTest, KindSubjectAndOriginsTellScopesApart) {
  const TriggerScope owner = TriggerScope::owner();
  EXPECT_TRUE(owner.isResolvable());
  EXPECT_EQ(owner.subject(), "");
  EXPECT_NE(owner, TriggerScope::board("asm-1"));
  EXPECT_NE(TriggerScope::board("asm-1"), TriggerScope::board("asm-1", "PROJECTMANAGEMENT"));
  // The subject is compared as given, without trimming, although a subject made only of blanks
  // counts as not resolvable.
  EXPECT_NE(TriggerScope::board("asm-1"), TriggerScope::board(" asm-1 ")) << "blanks make another scope";
  EXPECT_EQ(TriggerScope::board("asm-1", "X"), TriggerScope::board("asm-1", "X"));
  EXPECT_FALSE(TriggerScope::board("  ").isResolvable());
  EXPECT_TRUE(TriggerScope::board("asm-1").isResolvable());
  TriggerScope withOrigins = TriggerScope::board("asm-1");
  withOrigins.origins = {TriggerOrigin::memoryDream, TriggerOrigin::pmCadix};
  // The key joins wire names with commas. Origins take part in equality too, so setting them makes
  // a different scope from the plain board.
  EXPECT_EQ(withOrigins.originsKey(), "MEMORY_DREAM,PM_CADIX");
  EXPECT_NE(withOrigins, TriggerScope::board("asm-1"));
  // Four entries collapse to two only if equal scopes also hash alike, so a field added to
  // equality must not make equal scopes hash differently.
  const std::unordered_set<TriggerScope> scopes = {owner, TriggerScope::owner(), TriggerScope::board("asm-1"),
                                                   TriggerScope::board("asm-1")};
  EXPECT_EQ(scopes.size(), 2U);
  EXPECT_EQ(toString(TriggerScope::board("asm-1", "X")), "board:asm-1:X");
}

TEST(TriggerEnumsTest, LabelsAndTheChoosableCadences) {
  std::vector<std::string> labels;
  // Custom is not offered for choosing, though it is what a missing or unrecognised cadence reads
  // as. The order of the labels is checked too.
  for (const TriggerCadence cadence : kChoosableTriggerCadences) labels.emplace_back(cadence.label());
  EXPECT_EQ(labels, (std::vector<std::string>{"Once", "Hourly", "Every 4 hours", "Daily", "Weekdays", "Weekly"}));
  EXPECT_EQ(TriggerOrigin(TriggerOrigin::chat).label(), "Your triggers");
  EXPECT_EQ(TriggerOrigin(TriggerOrigin::memoryDream).label(), "Memory dreaming");
  EXPECT_EQ(TriggerDeliveryMode(TriggerDeliveryMode::userMessage).label(), "Post a message");
  EXPECT_EQ(TriggerKind::fromJson(" event ").toJson(), "EVENT");
}

}  // namespace
}  // namespace tessarel::board_trigger_test
