/*
 * Reads a roster entry from JSON through a table of field rules and turns it into the runtime
 * state that SubagentRuntimeState::mergeAuthoritativeSnapshot takes.
 */
#include "shared/src/models/chat/subagent_roster_entry.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// Optional texts are trimmed and blank ones are none; the times are coerced.
constexpr auto kSubagentRosterEntryFields =
    recordFields(field("subagent_session_id", &SubagentRosterEntry::subagentSessionId, text),
                 field("teammate_id", &SubagentRosterEntry::teammateId, trimmedText),
                 field("agent_type", &SubagentRosterEntry::agentType, trimmedText),
                 field("skill_name", &SubagentRosterEntry::skillName, trimmedText),
                 field("status", &SubagentRosterEntry::status, wireValue<SessionRuntimeStatus>),
                 field("task_status", &SubagentRosterEntry::taskStatus, trimmedText),
                 field("background_task_id", &SubagentRosterEntry::backgroundTaskId, trimmedText),
                 field("result_preview", &SubagentRosterEntry::resultPreview, trimmedText),
                 field("error", &SubagentRosterEntry::error, trimmedText),
                 field("created_at", &SubagentRosterEntry::createdAt, coercedDate),
                 field("updated_at", &SubagentRosterEntry::updatedAt, coercedDate));

}  // namespace

SubagentRosterEntry SubagentRosterEntry::fromJson(const Json& object) {
  SubagentRosterEntry entry;
  readFields<kSubagentRosterEntryFields>(entry, object);
  return entry;
}

SubagentRuntimeState SubagentRosterEntry::toRuntimeState(const DateTime& now) const {
  // The task state comes from `taskStatus` alone; `status` is passed on separately as the runtime
  // status.
  const std::string state = backgroundTaskStateFromTaskStatus(taskStatus);
  const bool terminal = isTerminalBackgroundTaskState(state);
  // The last update stands in for activity, observation and, for a finished task, completion, as
  // the entry has no fields of its own for these.
  const std::optional<DateTime> lastTime = updatedAt ? updatedAt : createdAt;
  // With "SUCCEEDED", a creation time of 10:00 and no update time, progress is 100 and the start
  // and completion are both 10:00. Without any times a finished entry still has no completion
  // time, as `now` fills only firstSeenAt and observedAt. A missing task id becomes the empty
  // string, which the merge never treats as the same task. The description and current tool stay
  // unset.
  return SubagentRuntimeState{
      .backgroundTaskId = backgroundTaskId.value_or(""),
      .subagentSessionId = subagentSessionId,
      .agentType = agentType,
      .skillName = skillName,
      .teammateId = teammateId,
      .runtimeStatus = status,
      .taskState = state,
      .progress = terminal ? 100 : 0,
      .createdAt = createdAt,
      .startedAt = createdAt,
      .lastActivityAt = lastTime,
      .completedAt = terminal ? lastTime : std::nullopt,
      .firstSeenAt = createdAt.value_or(updatedAt.value_or(now)),
      .observedAt = lastTime.value_or(now),
      .resultAvailable = resultPreview && !resultPreview->empty(),
      .resultPreview = resultPreview,
      .error = error,
  };
}

}  // namespace tessarel
