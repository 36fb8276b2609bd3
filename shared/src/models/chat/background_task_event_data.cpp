/*
 * Turns a background task event into a flat record. A constexpr table ties each metadata key to a
 * member and a reading rule; fromJson walks down to the metadata object, lets the table fill a
 * fresh record and then derives a session id if none was read. Metadata that is absent or not an
 * object is read as an empty object, so the table's rules also decide what the members hold in
 * that case.
 */
#include "shared/src/models/chat/background_task_event_data.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// Present, even as null: the coerced number, 0 when there is none.
struct CountIfPresentRule {
  using Type = std::int64_t;
  // The contains check keeps an absent key apart from one holding null: without a "progress" key
  // the member stays unset, while {"progress": null} gives 0.
  [[nodiscard]] std::optional<std::int64_t> get(const Json& object, std::string_view key) const {
    if (!object.contains(key)) return std::nullopt;
    return intFromJson(findValue(object, key));
  }
};

// Read from the metadata with the tolerant readers: where several keys are named, the first one that is not null
// counts. Without a "subagent_session_id" the session is named after the task (fromJson).
constexpr auto kBackgroundTaskEventDataFields = recordFields(
    field("background_task_id", &BackgroundTaskEventData::taskId, coercedText.orUnder("task_id")),
    field("subagent_session_id", &BackgroundTaskEventData::subagentSessionId, coercedText),
    field("description", &BackgroundTaskEventData::description, coercedText),
    field("agent_type", &BackgroundTaskEventData::agentType, coercedText),
    field("skill_name", &BackgroundTaskEventData::skillName, coercedText.orUnder("skillName", "skill")),
    field("teammate_id", &BackgroundTaskEventData::teammateId, coercedText),
    field("state", &BackgroundTaskEventData::state, coercedText),
    field("progress", &BackgroundTaskEventData::progress, CountIfPresentRule{}),
    field("created_at", &BackgroundTaskEventData::createdAt, coercedDate),
    field("started_at", &BackgroundTaskEventData::startedAt, coercedDate),
    field("last_activity_at", &BackgroundTaskEventData::lastActivityAt, coercedDate),
    field("completed_at", &BackgroundTaskEventData::completedAt, coercedDate),
    field("current_tool", &BackgroundTaskEventData::currentTool, coercedText.orUnder("currentTool")),
    field("result_available", &BackgroundTaskEventData::resultAvailable, coercedFlag.orUnder("resultAvailable")),
    field("result_preview", &BackgroundTaskEventData::resultPreview, coercedText.orUnder("resultPreview")),
    field("error", &BackgroundTaskEventData::error, coercedText));

}  // namespace

BackgroundTaskEventData BackgroundTaskEventData::fromJson(const Json& eventData) {
  static const Json kEmpty = Json::object();
  const Json* state = findValue(eventData, "state");
  // The type is checked before the lookup goes a level deeper, so a "state" that is a string, a
  // list or null leaves found null and leads to the empty object.
  const Json* found = state && state->is_object() ? findValue(*state, "metadata") : nullptr;
  BackgroundTaskEventData data;
  readFields<kBackgroundTaskEventDataFields>(data, found && found->is_object() ? *found : kEmpty);
  // Must follow readFields, as it needs both ids. Task id "42" without a session id gives
  // "subagent_42"; a session id that was read is kept, and with no task id either it stays empty
  // instead of becoming a bare prefix.
  if (data.subagentSessionId.empty() && !data.taskId.empty()) data.subagentSessionId = "subagent_" + data.taskId;
  return data;
}

}  // namespace tessarel
