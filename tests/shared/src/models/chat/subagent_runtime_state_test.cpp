// The runtime state of subagents: the state words, the merge primitives, and the merges of lifecycle events, roster
// snapshots and status changes, each a pure function of its inputs and the given time.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/src/models/chat/subagent_roster_entry.h"
#include "shared/src/models/chat/subagent_runtime_state.h"

namespace tessarel {
namespace {

using Kind = BackgroundTaskEventKind;
using Text = std::optional<std::string>;
using Time = std::optional<DateTime>;

// 10:MM on 1 May 2024, UTC.
DateTime at(int minute) { return DateTime::utc(2024, 5, 1, 10, minute); }

// The names are picked by the enumerator's numeric value, so this needs the kinds to run from 0 in
// exactly this order. A new kind needs a name here, or the index runs past the array. The names
// appear only in failure traces.
const char* kindName(Kind kind) {
  constexpr const char* kNames[] = {"created", "started", "completed", "failed", "cancelled", "event"};
  return kNames[static_cast<int>(kind)];
}

// A subagent that finished its background task "b1" at 10:05.
SubagentRuntimeState completed() {
  // The record still holds a tool, a result and an error, and its times differ where it matters,
  // so a whole-record comparison shows which of them a merge kept, cleared or moved. Tests that
  // need a running subagent start from this one and change a few fields.
  return SubagentRuntimeState{.backgroundTaskId = "b1",
                              .subagentSessionId = "s1",
                              .description = "Measure the roof",
                              .runtimeStatus = SessionRuntimeStatus::idle,
                              .taskState = "completed",
                              .progress = 100,
                              .createdAt = at(0),
                              .startedAt = at(1),
                              .lastActivityAt = at(5),
                              .completedAt = at(5),
                              .currentTool = "measure",
                              .firstSeenAt = at(0),
                              .observedAt = at(5),
                              .resultAvailable = true,
                              .resultPreview = "12 m²",
                              .error = "late"};
}

TEST(SubagentStateWordsTest, RawStatesNormaliseToTheirNormalForms) {
  const struct {
    std::optional<std::string_view> raw;
    Text normal;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {" \t", std::nullopt},
      {"complete", "completed"},
      {" COMPLETED ", "completed"},
      {"error", "failed"},
      {"failed", "failed"},
      {"canceled", "cancelled"},
      {"Cancelled", "cancelled"},
      {"waiting_on_parent", "blocked"},
      {"blocked", "blocked"},
      {"pending", "pending"},
      {"idle", "running"},
      {"Running", "running"},
      {" Thinking Hard ", "thinking hard"},
  };
  for (const auto& c : cases) {
    // The quotes keep an empty or blank state apart from a missing one in the failure output.
    SCOPED_TRACE(c.raw ? "\"" + std::string(*c.raw) + "\"" : "none");
    EXPECT_EQ(normalizeBackgroundTaskState(c.raw), c.normal);
  }
}

TEST(SubagentStateWordsTest, OnlyFinishedWordsAreTerminal) {
  // Synonyms and stray case or spaces count as well, so callers may pass a raw word without
  // normalising it first.
  for (const char* word : {"completed", "complete", " FAILED ", "error", "cancelled", "Canceled"}) {
    EXPECT_TRUE(isTerminalBackgroundTaskState(word)) << word;
  }
  // "succeeded" is not a finished word here, although the roster's task status of that name
  // translates to "completed". Roster words therefore have to go through their own translation
  // before this question is asked of them.
  for (const char* word : {"pending", "running", "blocked", "", "done", "succeeded"}) {
    EXPECT_FALSE(isTerminalBackgroundTaskState(word)) << word;
  }
}

TEST(SubagentStateWordsTest, AnEventsStateComesFromItsRawStateElseFromItsKind) {
  // A raw state that is not blank wins over the kind: a completed event that carries "error" gives
  // "failed". Without one, started, completed, failed and cancelled set their own state whatever
  // existed before. Created and the general event keep the existing state and fall back to
  // "pending" and "running" when there is none.
  const struct {
    Kind kind;
    std::optional<std::string_view> raw;
    std::optional<std::string_view> existing;
    const char* state;
  } cases[] = {
      {Kind::backgroundTaskCreated, std::nullopt, std::nullopt, "pending"},
      {Kind::backgroundTaskCreated, std::nullopt, "running", "running"},
      {Kind::backgroundTaskStarted, std::nullopt, std::nullopt, "running"},
      {Kind::backgroundTaskStarted, std::nullopt, "blocked", "running"},
      {Kind::backgroundTaskCompleted, std::nullopt, std::nullopt, "completed"},
      {Kind::backgroundTaskCompleted, std::nullopt, "running", "completed"},
      {Kind::backgroundTaskFailed, std::nullopt, std::nullopt, "failed"},
      {Kind::backgroundTaskFailed, std::nullopt, "running", "failed"},
      {Kind::backgroundTaskCancelled, std::nullopt, std::nullopt, "cancelled"},
      {Kind::backgroundTaskCancelled, std::nullopt, "running", "cancelled"},
      {Kind::backgroundTaskEvent, std::nullopt, std::nullopt, "running"},
      {Kind::backgroundTaskEvent, std::nullopt, "blocked", "blocked"},
      {Kind::backgroundTaskEvent, "waiting_on_parent", "running", "blocked"},
      {Kind::backgroundTaskEvent, " Stalled ", "running", "stalled"},
      {Kind::backgroundTaskCompleted, "error", std::nullopt, "failed"},
      {Kind::backgroundTaskCreated, " ", "running", "running"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kindName(c.kind)) + " raw " + std::string(c.raw.value_or("none")) + " existing " +
                 std::string(c.existing.value_or("none")));
    EXPECT_EQ(stateForBackgroundTaskEvent(c.kind, c.raw, c.existing), c.state);
  }
}

TEST(SubagentStateWordsTest, ARostersTaskStatusGivesABackgroundTaskState) {
  // The roster has its own vocabulary. "IN_PROGRESS" becomes "pending", not "running", and
  // "ARCHIVED" counts as cancelled. A missing or unfinished status falls to "pending", so a roster
  // entry without a status never looks finished.
  const struct {
    std::optional<std::string_view> status;
    const char* state;
  } cases[] = {
      {"COMPLETE", "completed"},  {"succeeded", "completed"}, {" COMPLETED ", "completed"}, {"FAILED", "failed"},
      {"Errored", "failed"},      {"CANCELLED", "cancelled"}, {"canceled", "cancelled"},    {"ARCHIVED", "cancelled"},
      {"NEEDS_INPUT", "blocked"}, {"IN_PROGRESS", "pending"}, {"BACKLOG", "pending"},       {std::nullopt, "pending"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status.value_or("none")));
    EXPECT_EQ(backgroundTaskStateFromTaskStatus(c.status), c.state);
  }
}

TEST(SubagentMergePrimitivesTest, APreferredTextIsTakenTrimmedUnlessItIsBlank) {
  // Only the preferred text is trimmed. The fallback comes back exactly as it was held: "" with "
  // b " gives " b ", spaces included.
  const struct {
    Text preferred;
    Text fallback;
    Text result;
  } cases[] = {
      {" a ", "b", "a"},        {"   ", "b", "b"},
      {std::nullopt, "b", "b"}, {std::nullopt, std::nullopt, std::nullopt},
      {"", " b ", " b "},       {"a", std::nullopt, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preferred.value_or("none") + " / " + c.fallback.value_or("none"));
    EXPECT_EQ(preferNonEmpty(c.preferred, c.fallback), c.result);
  }
}

TEST(SubagentMergePrimitivesTest, TheEarliestStartAndTheLatestActivityWinByInstant) {
  // A missing time loses to a present one, and two missing times stay missing. With 10:03 held and
  // 10:01 coming in, the start moves back to 10:01 while the activity stays at 10:03; with 10:07
  // coming in it is the other way round.
  const struct {
    const char* label;
    Time existing;
    Time incoming;
    Time start;
    Time activity;
  } cases[] = {
      {"no existing", std::nullopt, at(3), at(3), at(3)},
      {"no incoming", at(3), std::nullopt, at(3), at(3)},
      {"neither", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"incoming earlier", at(3), at(1), at(1), at(3)},
      {"incoming later", at(3), at(7), at(3), at(7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(mergeSubagentStartTime(c.existing, c.incoming), c.start);
    EXPECT_EQ(mergeSubagentActivityTime(c.existing, c.incoming), c.activity);
  }
  // The same instant in local time is no earlier and no later: the existing time stays as it was held.
  const DateTime local = DateTime::fromMicrosecondsSinceEpoch(at(3).microsecondsSinceEpoch(), false);
  // The held time is the UTC one here and the local one in the next check, so neither form is
  // preferred for its own sake.
  EXPECT_EQ(mergeSubagentStartTime(at(3), local), at(3));
  EXPECT_EQ(mergeSubagentActivityTime(local, at(3)), local);
}

TEST(SubagentMergePrimitivesTest, ASkillIsNamedByADescriptionThatStartsWithSkill) {
  // White space before the prefix and around the name is dropped, but the prefix has to be written
  // exactly "Skill:" and come first. A prefix with nothing behind it gives no name rather than an
  // empty one.
  const struct {
    Text description;
    Text skill;
  } cases[] = {
      {"Skill: roofing ", "roofing"}, {"  Skill:gutters", "gutters"}, {"Skill:", std::nullopt},
      {"Skill:   ", std::nullopt},    {"skill: x", std::nullopt},     {"Use Skill: x", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description.value_or("none"));
    EXPECT_EQ(skillNameFromSubagentDescription(c.description), c.skill);
  }
}

TEST(SubagentRuntimeStateTest, TheFirstLifecycleEventBuildsTheStateAtTheEventTime) {
  // The event below carries no times, so the given time fills in. It becomes the start only when
  // the resulting state is running, and the completion only when the state is finished. A subagent
  // first seen through its completion therefore has no start time.
  const struct {
    Kind kind;
    const char* state;
    Time startedAt;
    Time completedAt;
  } cases[] = {
      {Kind::backgroundTaskCreated, "pending", std::nullopt, std::nullopt},
      {Kind::backgroundTaskStarted, "running", at(9), std::nullopt},
      {Kind::backgroundTaskEvent, "running", at(9), std::nullopt},
      {Kind::backgroundTaskCompleted, "completed", std::nullopt, at(9)},
      {Kind::backgroundTaskFailed, "failed", std::nullopt, at(9)},
      {Kind::backgroundTaskCancelled, "cancelled", std::nullopt, at(9)},
  };
  const BackgroundTaskEventData event{.taskId = "b1",
                                      .subagentSessionId = "s1",
                                      .skillName = "roofing",
                                      .currentTool = "measure",
                                      .resultAvailable = true};
  for (const auto& c : cases) {
    SCOPED_TRACE(kindName(c.kind));
    const SubagentRuntimeState state = SubagentRuntimeState::fromLifecycle(event, c.kind, at(9));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces. The status is unknown since a lifecycle event
    // brings none, and the progress is 0 even for a completed task, because the event named no
    // number.
    EXPECT_EQ(state, (SubagentRuntimeState{.backgroundTaskId = "b1",
                                           .subagentSessionId = "s1",
                                           .skillName = "roofing",
                                           .runtimeStatus = SessionRuntimeStatus::unknown,
                                           .taskState = c.state,
                                           .progress = 0,
                                           .createdAt = at(9),
                                           .startedAt = c.startedAt,
                                           .lastActivityAt = at(9),
                                           .completedAt = c.completedAt,
                                           .currentTool = "measure",
                                           .firstSeenAt = at(9),
                                           .observedAt = at(9),
                                           .resultAvailable = true}));
  }
  // Times that the event does carry are taken as they are, whatever the state: this pending task
  // has both a start and a completion.
  const BackgroundTaskEventData timed{
      .progress = 30, .createdAt = at(1), .startedAt = at(2), .lastActivityAt = at(3), .completedAt = at(4)};
  const SubagentRuntimeState state = SubagentRuntimeState::fromLifecycle(timed, Kind::backgroundTaskCreated, at(9));
  EXPECT_EQ(state.progress, 30);
  EXPECT_EQ(state.createdAt, at(1));
  EXPECT_EQ(state.startedAt, at(2));
  EXPECT_EQ(state.lastActivityAt, at(3));
  EXPECT_EQ(state.completedAt, at(4));
  // The first sighting is when the event was handled, 10:09, not the 10:01 at which the task was
  // created.
  EXPECT_EQ(state.firstSeenAt, at(9));
}

TEST(SubagentRuntimeStateTest, ALateRunningEventDoesNotReviveACompletedSubagentButTakesItsProgress) {
  // Events can arrive out of order, so a finished state holds against a later "running" for the
  // same task. The progress is still taken, even though 55 is below the 100 already held, while
  // the tool "other" is ignored.
  const BackgroundTaskEventData late{.taskId = "b1", .state = "running", .progress = 55, .currentTool = "other"};
  const SubagentRuntimeState merged = completed().mergeLifecycle(late, Kind::backgroundTaskEvent, at(9));
  SubagentRuntimeState expected = completed();
  expected.progress = 55;
  // The event has no activity time, so the handling time stands in for it and wins as the later of
  // 10:05 and 10:09.
  expected.lastActivityAt = at(9);
  expected.observedAt = at(9);
  EXPECT_EQ(merged, expected) << "completed, with its current tool as it was";

  const BackgroundTaskEventData bare{.taskId = "b1", .state = "running"};
  // An event without progress leaves the held number alone instead of resetting it to 0.
  EXPECT_EQ(completed().mergeLifecycle(bare, Kind::backgroundTaskEvent, at(9)).progress, 100);
  const BackgroundTaskEventData sameTask{.taskId = "b1"};
  EXPECT_EQ(completed().mergeLifecycle(sameTask, Kind::backgroundTaskStarted, at(9)).taskState, "completed")
      << "a start of the same task is late, not a restart";
}

TEST(SubagentRuntimeStateTest, ANewBackgroundTaskStartedAfterACompletedOneRestartsTheSubagent) {
  // Two things together make a restart of a finished subagent: the event is a start, and its task
  // id differs from the one held. The id "b2" against "b1" is what separates this from the late
  // start in the test before.
  const BackgroundTaskEventData started{.taskId = "b2", .subagentSessionId = "s1", .currentTool = "scan"};
  const SubagentRuntimeState merged = completed().mergeLifecycle(started, Kind::backgroundTaskStarted, at(9));
  // What belongs to the old run is reset: progress, start, completion, tool, result and error.
  // What describes the subagent stays, such as its description, creation time, first sighting and
  // runtime status.
  SubagentRuntimeState expected = completed();
  expected.backgroundTaskId = "b2";
  expected.taskState = "running";
  expected.progress = 0;
  expected.startedAt = at(9);
  expected.lastActivityAt = at(9);
  expected.completedAt = std::nullopt;
  expected.currentTool = "scan";
  expected.observedAt = at(9);
  expected.resultAvailable = false;
  expected.resultPreview = std::nullopt;
  expected.error = std::nullopt;
  EXPECT_EQ(merged, expected);

  // Values in the starting event take the place of the reset ones. The ordinary merge would keep
  // 10:01 as the earliest start; a restart takes 10:08, since the old start belongs to another
  // run.
  const BackgroundTaskEventData withTimes{.taskId = "b2", .progress = 10, .startedAt = at(8), .completedAt = at(7)};
  const SubagentRuntimeState timed = completed().mergeLifecycle(withTimes, Kind::backgroundTaskStarted, at(9));
  EXPECT_EQ(timed.progress, 10);
  EXPECT_EQ(timed.startedAt, at(8)) << "the event's, not the earliest";
  EXPECT_EQ(timed.completedAt, at(7));
}

TEST(SubagentRuntimeStateTest, ARunningSubagentMergesEachEventField) {
  // The record keeps its activity at 10:05, its tool, its preview and its error "late", so the
  // merges below have old values to keep or replace.
  SubagentRuntimeState running = completed();
  running.taskState = "running";
  running.progress = 40;
  running.completedAt = std::nullopt;
  running.resultAvailable = false;
  const struct {
    const char* label;
    Kind kind;
    BackgroundTaskEventData event;
    const char* state;
    std::int64_t progress;
    Text currentTool;
  } cases[] = {
      {"created keeps running", Kind::backgroundTaskCreated, {}, "running", 40, "measure"},
      {"waiting on parent blocks", Kind::backgroundTaskEvent, {.state = "waiting_on_parent"}, "blocked", 40, "measure"},
      {"an unknown word is kept", Kind::backgroundTaskEvent, {.state = " Stalled "}, "stalled", 40, "measure"},
      {"a new tool", Kind::backgroundTaskEvent, {.progress = 60, .currentTool = " scan "}, "running", 60, "scan"},
      {"completion drops the tool",
       Kind::backgroundTaskCompleted,
       {.currentTool = "scan"},
       "completed",
       40,
       std::nullopt},
  };
  // The events have no task id and no times. Without a raw state, a created event leaves "running"
  // as it is. Completion clears the tool even when the event names one, and it leaves the progress
  // at 40 instead of raising it to 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const SubagentRuntimeState merged = running.mergeLifecycle(c.event, c.kind, at(9));
    EXPECT_EQ(merged.taskState, c.state);
    EXPECT_EQ(merged.progress, c.progress);
    // The tool name is trimmed when taken, and blocked or stalled states keep the old one; it is a
    // finished state that removes it.
    EXPECT_EQ(merged.currentTool, c.currentTool);
    EXPECT_EQ(merged.backgroundTaskId, "b1") << "an empty id keeps the old one";
    EXPECT_EQ(merged.runtimeStatus, SessionRuntimeStatus::idle);
    EXPECT_EQ(merged.firstSeenAt, at(0));
    EXPECT_EQ(merged.observedAt, at(9));
  }
  // Each time here tests its own rule. Creation and start take the earlier value, activity takes
  // the later one, and the completion time is simply taken from the event. The blank preview and
  // the padded description show that texts are trimmed and replace the old ones only when
  // something is left.
  const BackgroundTaskEventData rich{.taskId = "b1",
                                     .description = " New ",
                                     .createdAt = at(2),
                                     .startedAt = at(0),
                                     .lastActivityAt = at(4),
                                     .completedAt = at(8),
                                     .resultAvailable = false,
                                     .resultPreview = " ",
                                     .error = "bad"};
  const SubagentRuntimeState merged = running.mergeLifecycle(rich, Kind::backgroundTaskEvent, at(9));
  EXPECT_EQ(merged.description, "New");
  EXPECT_EQ(merged.createdAt, at(0)) << "the earliest";
  EXPECT_EQ(merged.startedAt, at(0));
  // The event's own 10:04 is compared with the held 10:05. The handling time 10:09 plays no part
  // once the event carries an activity time.
  EXPECT_EQ(merged.lastActivityAt, at(5)) << "the latest";
  // The completion time is stored although the state is still running, so a completion time alone
  // does not prove that the task is finished.
  EXPECT_EQ(merged.completedAt, at(8));
  EXPECT_FALSE(merged.resultAvailable);
  EXPECT_EQ(merged.resultPreview, "12 m²") << "a blank preview keeps the old one";
  EXPECT_EQ(merged.error, "bad");
}

TEST(SubagentRuntimeStateTest, ARosterEntryGivesItsRuntimeState) {
  // This is later than the times in the entries, so a field that wrongly fell back to it would
  // stand out.
  const DateTime now = at(30);
  const struct {
    const char* label;
    SubagentRosterEntry entry;
    SubagentRuntimeState state;
  } cases[] = {
      {"no times, in progress",
       {.subagentSessionId = "s1", .status = SessionRuntimeStatus::running, .taskStatus = "IN_PROGRESS"},
       {.subagentSessionId = "s1",
        .runtimeStatus = SessionRuntimeStatus::running,
        .taskState = "pending",
        .firstSeenAt = now,
        .observedAt = now}},
      {"needs input, created only",
       {.subagentSessionId = "s1", .taskStatus = "NEEDS_INPUT", .backgroundTaskId = "b1", .createdAt = at(1)},
       {.backgroundTaskId = "b1",
        .subagentSessionId = "s1",
        .taskState = "blocked",
        .createdAt = at(1),
        .startedAt = at(1),
        .lastActivityAt = at(1),
        .firstSeenAt = at(1),
        .observedAt = at(1)}},
      {"completed with a preview",
       {.subagentSessionId = "s1",
        .teammateId = "t",
        .agentType = "explore",
        .skillName = "roofing",
        .status = SessionRuntimeStatus::idle,
        .taskStatus = "COMPLETED",
        .resultPreview = "done",
        .error = "e",
        .createdAt = at(1),
        .updatedAt = at(6)},
       {.subagentSessionId = "s1",
        .agentType = "explore",
        .skillName = "roofing",
        .teammateId = "t",
        .runtimeStatus = SessionRuntimeStatus::idle,
        .taskState = "completed",
        .progress = 100,
        .createdAt = at(1),
        .startedAt = at(1),
        .lastActivityAt = at(6),
        .completedAt = at(6),
        .firstSeenAt = at(1),
        .observedAt = at(6),
        .resultAvailable = true,
        .resultPreview = "done",
        .error = "e"}},
      {"failed, updated only",
       {.subagentSessionId = "s1", .taskStatus = "FAILED", .updatedAt = at(6)},
       {.subagentSessionId = "s1",
        .taskState = "failed",
        .progress = 100,
        .lastActivityAt = at(6),
        .completedAt = at(6),
        .firstSeenAt = at(6),
        .observedAt = at(6)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.entry.toRuntimeState(now), c.state);
  }
}

TEST(SubagentRuntimeStateTest, ARosterSnapshotKeepsACompletedLifecycleOfTheSameTaskOnly) {
  // The snapshot translates to "pending" with progress 0 and a later time, 10:07. Taken as it
  // stands, it would undo the completion that the lifecycle events had already reported.
  const SubagentRosterEntry pending{.subagentSessionId = "s1",
                                    .status = SessionRuntimeStatus::running,
                                    .taskStatus = "IN_PROGRESS",
                                    .backgroundTaskId = "b1",
                                    .updatedAt = at(7)};
  const SubagentRuntimeState roster = pending.toRuntimeState(at(30));
  const SubagentRuntimeState merged = completed().mergeAuthoritativeSnapshot(roster);
  // From the snapshot come the runtime status, the later activity and the observation time. State,
  // progress, completion time and result stay as the lifecycle left them.
  SubagentRuntimeState expected = completed();
  expected.runtimeStatus = SessionRuntimeStatus::running;
  expected.lastActivityAt = at(7);
  expected.completedAt = at(5);
  expected.observedAt = at(7);
  EXPECT_EQ(merged, expected) << "completed, progress 100, its current tool kept while the roster says running";

  // Without a matching task id the snapshot replaces the whole record, including the description
  // and result that it does not have, because nothing shows that both speak of the same run.
  SubagentRosterEntry noTask = pending;
  noTask.backgroundTaskId = std::nullopt;
  EXPECT_EQ(completed().mergeAuthoritativeSnapshot(noTask.toRuntimeState(at(30))), noTask.toRuntimeState(at(30)));
  SubagentRosterEntry otherTask = pending;
  otherTask.backgroundTaskId = "b9";
  EXPECT_EQ(completed().mergeAuthoritativeSnapshot(otherTask.toRuntimeState(at(30))), otherTask.toRuntimeState(at(30)));
  // An empty id on the held side matches no task either, so the completed state is not kept here.
  SubagentRuntimeState untasked = completed();
  untasked.backgroundTaskId = "";
  EXPECT_EQ(untasked.mergeAuthoritativeSnapshot(roster), roster);
}

TEST(SubagentRuntimeStateTest, ARosterSnapshotOfTheSameTaskMergesEachField) {
  // A record that is still running has no finished state to defend, so the snapshot's state and
  // progress count for it.
  SubagentRuntimeState running = completed();
  running.taskState = "running";
  running.progress = 40;
  running.completedAt = std::nullopt;
  running.resultAvailable = false;
  running.resultPreview = std::nullopt;
  const SubagentRosterEntry finished{.subagentSessionId = "s1",
                                     .skillName = "roofing",
                                     .status = SessionRuntimeStatus::idle,
                                     .taskStatus = "SUCCEEDED",
                                     .backgroundTaskId = "b1",
                                     .resultPreview = "done",
                                     .createdAt = at(2),
                                     .updatedAt = at(3)};
  // The snapshot brings creation and start at 10:02 and activity and completion at 10:03. Against
  // the held 10:00, 10:01 and 10:05, the earlier start values and the later activity remain, so
  // the completion at 10:03 lies before the last activity at 10:05.
  const SubagentRuntimeState merged = running.mergeAuthoritativeSnapshot(finished.toRuntimeState(at(30)));
  EXPECT_EQ(merged.taskState, "completed");
  EXPECT_EQ(merged.progress, 100);
  EXPECT_EQ(merged.description, "Measure the roof") << "the roster has none";
  EXPECT_EQ(merged.skillName, "roofing");
  EXPECT_EQ(merged.runtimeStatus, SessionRuntimeStatus::idle);
  EXPECT_EQ(merged.createdAt, at(0));
  EXPECT_EQ(merged.startedAt, at(1));
  EXPECT_EQ(merged.lastActivityAt, at(5));
  EXPECT_EQ(merged.completedAt, at(3));
  EXPECT_EQ(merged.currentTool, std::nullopt) << "the roster's subagent is not running";
  EXPECT_EQ(merged.firstSeenAt, at(0));
  // The observation time is the snapshot's even when it is the earlier one: it goes back from
  // 10:05 to 10:03 instead of taking the later of the two.
  EXPECT_EQ(merged.observedAt, at(3));
  EXPECT_TRUE(merged.resultAvailable);
  EXPECT_EQ(merged.resultPreview, "done");
  // The snapshot has no error, and a missing text does not clear a held one.
  EXPECT_EQ(merged.error, "late");

  // An unfinished snapshot may also move a running record back: the state goes from "running" to
  // "pending" and the progress from 40 to 0. Holding on to the old values is reserved for a
  // completed lifecycle.
  const SubagentRosterEntry stillRunning{.subagentSessionId = "s1",
                                         .status = SessionRuntimeStatus::waiting,
                                         .taskStatus = "IN_PROGRESS",
                                         .backgroundTaskId = "b1"};
  const SubagentRuntimeState open = running.mergeAuthoritativeSnapshot(stillRunning.toRuntimeState(at(30)));
  EXPECT_EQ(open.taskState, "pending");
  EXPECT_EQ(open.progress, 0) << "the roster's";
  EXPECT_EQ(open.completedAt, std::nullopt);
}

TEST(SubagentRuntimeStateTest, AStatusChangeKeepsTheToolOnlyWhileRunning) {
  // The task state stays "completed" here while the runtime status is running. The two are
  // separate fields, and it is the runtime status that decides about the tool.
  SubagentRuntimeState running = completed();
  running.runtimeStatus = SessionRuntimeStatus::running;
  EXPECT_EQ(running.withRuntimeStatus(SessionRuntimeStatus::running), running) << "the same record";

  // The same status with a time still counts as a sighting, so the observation time moves to 10:20
  // and nothing is lost.
  const SubagentRuntimeState seen = running.withRuntimeStatus(SessionRuntimeStatus::running, at(20));
  EXPECT_EQ(seen.observedAt, at(20));
  EXPECT_EQ(seen.currentTool, "measure");

  const SubagentRuntimeState waiting = running.withRuntimeStatus(SessionRuntimeStatus::waiting);
  SubagentRuntimeState expected = running;
  expected.runtimeStatus = SessionRuntimeStatus::waiting;
  expected.currentTool = std::nullopt;
  EXPECT_EQ(waiting, expected) << "observedAt stays without a time";
  // Unknown counts as not running, so the tool is cleared there too.
  EXPECT_EQ(running.withRuntimeStatus(SessionRuntimeStatus::unknown, at(21)).currentTool, std::nullopt);
}

TEST(SubagentRuntimeStateTest, DerivedValuesReadTheStatusTheStateAndTheSkill) {
  SubagentRuntimeState state = completed();
  // Running is read from the runtime status and finished from the task state, without looking at
  // the other. A blocked task of a running subagent is therefore running and not finished, as the
  // second half shows.
  EXPECT_FALSE(state.isRunning());
  EXPECT_TRUE(state.isTerminal());
  state.runtimeStatus = SessionRuntimeStatus::running;
  state.taskState = "blocked";
  EXPECT_TRUE(state.isRunning());
  EXPECT_FALSE(state.isTerminal());

  // The stored skill name comes first, trimmed; a blank one counts as missing. Then the
  // description is searched for the "Skill:" prefix, so "  " with "Skill: gutters" shows
  // "gutters". If neither gives a name, there is none to show.
  const struct {
    Text skillName;
    Text description;
    Text shown;
  } cases[] = {
      {" roofing ", "Skill: gutters", "roofing"}, {std::nullopt, " Skill: gutters ", "gutters"},
      {"  ", "Skill: gutters", "gutters"},        {std::nullopt, "Skill:", std::nullopt},
      {std::nullopt, "Measure", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skillName.value_or("none") + " / " + c.description.value_or("none"));
    // Designated initialisers have to follow the order in which the struct declares its fields, so
    // the description stands before the skill name here.
    EXPECT_EQ((SubagentRuntimeState{.description = c.description, .skillName = c.skillName}).displaySkillName(),
              c.shown);
  }
}

}  // namespace
}  // namespace tessarel
