#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/background_task_event_data.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// What the client knows of one subagent of a session while lifecycle events, roster snapshots and status changes
// arrive in any order. No JSON form: built and merged by the operations below, each a pure function of its inputs
// and the time it is given. Immutable value.
struct SubagentRuntimeState {
  // The first lifecycle event of a subagent without a state, at `time`.
  [[nodiscard]] static SubagentRuntimeState fromLifecycle(const BackgroundTaskEventData& event,
                                                          BackgroundTaskEventKind kind, const DateTime& time);

  // This state with a later lifecycle event. A new background task started after a terminal one restarts the
  // subagent; any other non-terminal event leaves a terminal state as it is (it takes the event's progress).
  [[nodiscard]] SubagentRuntimeState mergeLifecycle(const BackgroundTaskEventData& event, BackgroundTaskEventKind kind,
                                                    const DateTime& time) const;
  // This state with one derived from the roster (SubagentRosterEntry::toRuntimeState). The roster wins, except
  // that a terminal state of the same background task outlives a roster that is not terminal yet; a roster state of
  // another (or no) background task replaces this one whole.
  [[nodiscard]] SubagentRuntimeState mergeAuthoritativeSnapshot(const SubagentRuntimeState& roster) const;
  // The same record for the same status without a time; otherwise a copy with the status, which keeps the current
  // tool only while running, and `observedAt` when given.
  [[nodiscard]] SubagentRuntimeState withRuntimeStatus(SessionRuntimeStatus status,
                                                       std::optional<DateTime> observedAt = std::nullopt) const;

  [[nodiscard]] bool isRunning() const { return runtimeStatus == SessionRuntimeStatus::running; }
  [[nodiscard]] bool isTerminal() const;
  // The skill name, else the one a description "Skill: <name>" names.
  [[nodiscard]] std::optional<std::string> displaySkillName() const;

  friend bool operator==(const SubagentRuntimeState&, const SubagentRuntimeState&) = default;

  std::string backgroundTaskId;  // may be empty
  std::string subagentSessionId;
  std::optional<std::string> description;
  std::optional<std::string> agentType;
  std::optional<std::string> skillName;
  std::optional<std::string> teammateId;
  SessionRuntimeStatus runtimeStatus = SessionRuntimeStatus::unknown;
  // "pending", "running", "blocked", "completed", "failed", "cancelled", or a word of the server's own.
  std::string taskState;
  std::int64_t progress = 0;  // percent
  std::optional<DateTime> createdAt;
  std::optional<DateTime> startedAt;
  std::optional<DateTime> lastActivityAt;
  std::optional<DateTime> completedAt;
  std::optional<std::string> currentTool;
  std::optional<DateTime> firstSeenAt;  // when the client first learned of the subagent
  std::optional<DateTime> observedAt;   // when the client last updated the record
  bool resultAvailable = false;
  std::optional<std::string> resultPreview;
  std::optional<std::string> error;
};

// The rules beneath the merges; texts compare trimmed and lower-cased unless said otherwise.

// The normal form of a background-task state word: "complete" is "completed", "error" "failed", "canceled"
// "cancelled", "waiting_on_parent" "blocked", "idle" "running"; another word as it is; none for none and blank.
[[nodiscard]] std::optional<std::string> normalizeBackgroundTaskState(std::optional<std::string_view> raw);
// "completed", "complete", "failed", "error", "cancelled" or "canceled".
[[nodiscard]] bool isTerminalBackgroundTaskState(std::string_view state);
// The event's own state when it has one, else the state its kind implies: created and any event keep the existing
// state (else "pending" and "running"); started, completed, failed and cancelled set theirs.
[[nodiscard]] std::string stateForBackgroundTaskEvent(BackgroundTaskEventKind kind, std::optional<std::string_view> raw,
                                                      std::optional<std::string_view> existingState = std::nullopt);
// The state a roster entry's task-board status implies, trimmed and upper-cased: finished words give "completed",
// "failed" or "cancelled", "NEEDS_INPUT" "blocked", anything else "pending" ("IN_PROGRESS" too).
[[nodiscard]] std::string backgroundTaskStateFromTaskStatus(std::optional<std::string_view> status);
// The preferred text trimmed when it is not blank, else the fallback as it is.
[[nodiscard]] std::optional<std::string> preferNonEmpty(const std::optional<std::string>& preferred,
                                                        const std::optional<std::string>& fallback);
// The earliest known time: the incoming one when there is no existing one or it is strictly earlier.
[[nodiscard]] std::optional<DateTime> mergeSubagentStartTime(const std::optional<DateTime>& existing,
                                                             const std::optional<DateTime>& incoming);
// The latest known time: the incoming one when there is no existing one or it is strictly later.
[[nodiscard]] std::optional<DateTime> mergeSubagentActivityTime(const std::optional<DateTime>& existing,
                                                                const std::optional<DateTime>& incoming);
// The trimmed rest of a description that starts with "Skill:" after trimming, none when it is empty.
[[nodiscard]] std::optional<std::string> skillNameFromSubagentDescription(
    const std::optional<std::string>& description);

}  // namespace tessarel
