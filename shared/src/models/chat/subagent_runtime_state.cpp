/*
 * Builds and merges the record of a subagent from lifecycle events, roster snapshots and status
 * changes. State words are first reduced to a common vocabulary, and whether the old and new words
 * are terminal then decides which side supplies each field. Small helpers carry the field rules: a
 * blank text does not erase a known one, start times move only earlier and activity times only
 * later. The task state and the runtime status are separate axes, and each merge returns a new
 * value and leaves its inputs unchanged.
 */
#include "shared/src/models/chat/subagent_runtime_state.h"

#include <utility>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

using Kind = BackgroundTaskEventKind;

// Times are ordered by their microseconds since the epoch alone.
std::int64_t instant(const DateTime& time) { return time.microsecondsSinceEpoch(); }

}  // namespace

// Blank input gives none instead of an empty word, which lets stateForBackgroundTaskEvent fall
// back to the event's kind.
std::optional<std::string> normalizeBackgroundTaskState(std::optional<std::string_view> raw) {
  if (!raw) return std::nullopt;
  std::string state = lowerText(trimText(*raw));
  if (state.empty()) return std::nullopt;
  if (state == "complete") return "completed";
  if (state == "error") return "failed";
  if (state == "canceled") return "cancelled";
  if (state == "waiting_on_parent") return "blocked";
  if (state == "idle") return "running";
  return state;
}

// Accepts the unnormalized spellings too, so the answer is right for a word that has not passed
// through normalizeBackgroundTaskState.
bool isTerminalBackgroundTaskState(std::string_view state) {
  const std::string word = lowerText(trimText(state));
  return word == "completed" || word == "complete" || word == "failed" || word == "error" || word == "cancelled" ||
         word == "canceled";
}

std::string stateForBackgroundTaskEvent(Kind kind, std::optional<std::string_view> raw,
                                        std::optional<std::string_view> existingState) {
  // The event's word outranks its kind: a completed event that carries "waiting_on_parent" gives
  // "blocked", not "completed".
  if (std::optional<std::string> state = normalizeBackgroundTaskState(raw)) return *std::move(state);
  switch (kind) {
    case Kind::backgroundTaskCreated:
      return std::string(existingState.value_or("pending"));
    case Kind::backgroundTaskStarted:
      return "running";
    case Kind::backgroundTaskCompleted:
      return "completed";
    case Kind::backgroundTaskFailed:
      return "failed";
    case Kind::backgroundTaskCancelled:
      return "cancelled";
    // Leaves the switch for the shared fallback, which keeps the existing state.
    case Kind::backgroundTaskEvent:
      break;
  }
  return std::string(existingState.value_or("running"));
}

// Unlike normalizeBackgroundTaskState, this passes no unknown word through; a missing or
// unfamiliar status becomes "pending", which is not terminal. An archived task counts as cancelled
// and so as finished.
std::string backgroundTaskStateFromTaskStatus(std::optional<std::string_view> status) {
  const std::string word = upperText(trimText(status.value_or("")));
  if (word == "SUCCEEDED" || word == "COMPLETED" || word == "COMPLETE") return "completed";
  if (word == "FAILED" || word == "ERRORED") return "failed";
  if (word == "CANCELLED" || word == "CANCELED" || word == "ARCHIVED") return "cancelled";
  if (word == "NEEDS_INPUT") return "blocked";
  return "pending";
}

std::optional<std::string> preferNonEmpty(const std::optional<std::string>& preferred,
                                          const std::optional<std::string>& fallback) {
  if (preferred) {
    const std::string_view trimmed = trimText(*preferred);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  // The fallback is returned untrimmed and may itself be blank or none.
  return fallback;
}

std::optional<DateTime> mergeSubagentStartTime(const std::optional<DateTime>& existing,
                                               const std::optional<DateTime>& incoming) {
  // On equal instants the existing value stays.
  if (incoming && (!existing || instant(*incoming) < instant(*existing))) return incoming;
  return existing;
}

std::optional<DateTime> mergeSubagentActivityTime(const std::optional<DateTime>& existing,
                                                  const std::optional<DateTime>& incoming) {
  if (incoming && (!existing || instant(*incoming) > instant(*existing))) return incoming;
  return existing;
}

std::optional<std::string> skillNameFromSubagentDescription(const std::optional<std::string>& description) {
  constexpr std::string_view kPrefix = "Skill:";
  if (!description) return std::nullopt;
  const std::string_view text = trimText(*description);
  // The prefix is case-sensitive: " Skill: review " gives "review", "skill: review" gives none.
  if (!text.starts_with(kPrefix)) return std::nullopt;
  const std::string_view name = trimText(text.substr(kPrefix.size()));
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

SubagentRuntimeState SubagentRuntimeState::fromLifecycle(const BackgroundTaskEventData& event, Kind kind,
                                                         const DateTime& time) {
  // No existing state is passed, so without a word of its own a created event gives "pending" and
  // a generic one "running".
  const std::string state = stateForBackgroundTaskEvent(kind, event.state);
  const bool terminal = isTerminalBackgroundTaskState(state);
  // Missing times are filled from `time` only where the state supports them: a first event that
  // says "running" gets a start but no completion, one that says "completed" a completion but no
  // start. firstSeenAt and observedAt take `time` even when the event has times of its own.
  return SubagentRuntimeState{
      .backgroundTaskId = event.taskId,
      .subagentSessionId = event.subagentSessionId,
      .description = event.description,
      .agentType = event.agentType,
      .skillName = event.skillName,
      .teammateId = event.teammateId,
      .runtimeStatus = SessionRuntimeStatus::unknown,
      .taskState = state,
      .progress = event.progress.value_or(0),
      .createdAt = event.createdAt.value_or(time),
      .startedAt = event.startedAt      ? event.startedAt
                   : state == "running" ? std::optional(time)
                                        : std::nullopt,
      .lastActivityAt = event.lastActivityAt.value_or(time),
      .completedAt = event.completedAt ? event.completedAt
                     : terminal        ? std::optional(time)
                                       : std::nullopt,
      .currentTool = event.currentTool,
      .firstSeenAt = time,
      .observedAt = time,
      .resultAvailable = event.resultAvailable,
      .resultPreview = event.resultPreview,
      .error = event.error,
  };
}

SubagentRuntimeState SubagentRuntimeState::mergeLifecycle(const BackgroundTaskEventData& event, Kind kind,
                                                          const DateTime& time) const {
  // Passing the current state lets an event without a word keep it. A generic event on a
  // "completed" record thus yields "completed" again, and `endsNow` is true although nothing ended
  // just now.
  const std::string state = stateForBackgroundTaskEvent(kind, event.state, taskState);
  const bool endsNow = isTerminalBackgroundTaskState(state);
  // The same subagent runs a new background task after the previous one ended.
  const bool restart = kind == Kind::backgroundTaskStarted && !event.taskId.empty() &&
                       event.taskId != backgroundTaskId && isTerminal() && !endsNow;
  // A late event that is not terminal does not revive a finished subagent.
  const bool keepTerminal = isTerminal() && !endsNow && !restart;

  // Starting from a copy preserves runtimeStatus and firstSeenAt, which no line below sets.
  SubagentRuntimeState merged = *this;
  if (!event.taskId.empty()) merged.backgroundTaskId = event.taskId;
  if (!event.subagentSessionId.empty()) merged.subagentSessionId = event.subagentSessionId;
  merged.description = preferNonEmpty(event.description, description);
  merged.agentType = preferNonEmpty(event.agentType, agentType);
  merged.skillName = preferNonEmpty(event.skillName, skillName);
  merged.teammateId = preferNonEmpty(event.teammateId, teammateId);
  if (!keepTerminal) merged.taskState = state;
  // A restart drops the old run's percentage, so 100 falls to 0 unless the event brings a figure.
  merged.progress = event.progress.value_or(restart ? 0 : progress);
  merged.createdAt = mergeSubagentStartTime(createdAt, event.createdAt);
  // The earliest-time rule would keep the old run's start, so a restart bypasses it.
  merged.startedAt = restart ? event.startedAt.value_or(time) : mergeSubagentStartTime(startedAt, event.startedAt);
  merged.lastActivityAt = mergeSubagentActivityTime(lastActivityAt, event.lastActivityAt.value_or(time));
  // On a restart this also clears the old completion time when the event has none.
  merged.completedAt = restart || event.completedAt ? event.completedAt : completedAt;
  // A late event leaves a finished record's tool alone, an ending one clears it, and otherwise a
  // blank tool keeps the known one, except on a restart.
  if (keepTerminal) {
    merged.currentTool = currentTool;
  } else if (endsNow) {
    merged.currentTool.reset();
  } else {
    merged.currentTool = restart ? event.currentTool : preferNonEmpty(event.currentTool, currentTool);
  }
  merged.observedAt = time;
  // Within one run the flag stays true once set. A restart takes the event's values as they are,
  // so the old run's result and error do not show on the new one.
  merged.resultAvailable = restart ? event.resultAvailable : event.resultAvailable || resultAvailable;
  merged.resultPreview = restart ? event.resultPreview : preferNonEmpty(event.resultPreview, resultPreview);
  merged.error = restart ? event.error : preferNonEmpty(event.error, error);
  return merged;
}

SubagentRuntimeState SubagentRuntimeState::mergeAuthoritativeSnapshot(const SubagentRuntimeState& roster) const {
  // An empty id cannot prove that both sides mean the same task, so even two empty ids let the
  // roster replace everything, including firstSeenAt.
  if (backgroundTaskId.empty() || backgroundTaskId != roster.backgroundTaskId) return roster;
  // Covers a roster that lags behind the events: "completed" here against "pending" there stays
  // "completed".
  const bool keepTerminal = isTerminal() && !roster.isTerminal();
  SubagentRuntimeState merged = roster;
  if (keepTerminal) merged.taskState = taskState;
  // Computed after the state is settled, because progress and completion time must follow the
  // merged state and not the roster's.
  const bool terminal = merged.isTerminal();
  if (roster.backgroundTaskId.empty()) merged.backgroundTaskId = backgroundTaskId;
  merged.description = preferNonEmpty(roster.description, description);
  merged.agentType = preferNonEmpty(roster.agentType, agentType);
  merged.skillName = preferNonEmpty(roster.skillName, skillName);
  merged.teammateId = preferNonEmpty(roster.teammateId, teammateId);
  if (terminal) merged.progress = 100;
  merged.createdAt = mergeSubagentStartTime(createdAt, roster.createdAt);
  merged.startedAt = mergeSubagentStartTime(startedAt, roster.startedAt);
  merged.lastActivityAt = mergeSubagentActivityTime(lastActivityAt, roster.lastActivityAt);
  // A finished task keeps its known completion time when the roster has none; an unfinished one
  // has none at all.
  merged.completedAt = !terminal ? std::nullopt : roster.completedAt ? roster.completedAt : completedAt;
  // The roster's runtime status decides whether the tool survives, and its value comes from this
  // record because toRuntimeState sets no tool.
  merged.currentTool = roster.isRunning() ? currentTool : std::nullopt;
  // The copy came from the roster, so the client's own first sighting has to be put back.
  merged.firstSeenAt = firstSeenAt;
  merged.resultAvailable = roster.resultAvailable || resultAvailable;
  merged.resultPreview = preferNonEmpty(roster.resultPreview, resultPreview);
  merged.error = preferNonEmpty(roster.error, error);
  return merged;
}

SubagentRuntimeState SubagentRuntimeState::withRuntimeStatus(SessionRuntimeStatus status,
                                                             std::optional<DateTime> observed) const {
  // The same status with a time still goes on, to refresh observedAt.
  if (status == runtimeStatus && !observed) return *this;
  SubagentRuntimeState changed = *this;
  changed.runtimeStatus = status;
  // Only the tool depends on the runtime status; the task state stays, so a subagent that stops
  // running is not thereby finished.
  if (status != SessionRuntimeStatus::running) changed.currentTool.reset();
  if (observed) changed.observedAt = std::move(observed);
  return changed;
}

bool SubagentRuntimeState::isTerminal() const { return isTerminalBackgroundTaskState(taskState); }

std::optional<std::string> SubagentRuntimeState::displaySkillName() const {
  // A blank skill name counts as missing, so the description is consulted then too.
  return preferNonEmpty(skillName, skillNameFromSubagentDescription(description));
}

}  // namespace tessarel
