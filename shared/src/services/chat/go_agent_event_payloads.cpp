#include "shared/src/services/chat/go_agent_event_payloads.h"

#include <initializer_list>

#include "platform/json/format_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

namespace {

// The value of the first key whose value is not null, or null.
const Json* firstPresent(const Json& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (const Json* value = findValue(object, key)) return value;
  }
  return nullptr;
}

}  // namespace

ChatTriggerStateEventData ChatTriggerStateEventData::fromJson(const Json& object) {
  ChatTriggerStateEventData data;
  data.id = readTextOr(object, "id");
  const std::optional<std::string> raw = readString(object, "state");
  try {
    data.state = AgentTriggerState::fromJson(raw);
  } catch (const FormatError&) {
    logWarning("Unknown chat trigger state: " + raw.value_or("null"));
  }
  return data;
}

AssessmentEntityChangedEventData AssessmentEntityChangedEventData::fromJson(const Json& object) {
  AssessmentEntityChangedEventData data;
  data.assessmentId = readTextOr(object, "assessmentId");
  data.entityType = readTextOr(object, "entityType");
  data.action = readTextOr(object, "action");
  if (const Json* ids = readArray(object, "entityIds")) {
    for (const Json& id : *ids) data.entityIds.push_back(jsonTextForm(id));
  }
  return data;
}

ImageAnalysisEventData ImageAnalysisEventData::fromJson(const Json& object) {
  ImageAnalysisEventData data;
  data.imageId = readTextOr(object, "imageId");
  data.analysisType = readTextOr(object, "analysisType");
  data.status = readTextOr(object, "status");
  (void)readString(object, "assessmentId");
  return data;
}

PermissionRequestPayload PermissionRequestPayload::fromJson(const Json& object) {
  PermissionRequestPayload payload;
  payload.id = readTextOr(object, "id");
  payload.kind = readTextOr(object, "kind");
  payload.data = readObjectOrEmpty(object, "data");
  payload.suggestedRule = readTextOr(object, "suggested_rule");
  return payload;
}

PermissionResultPayload PermissionResultPayload::fromJson(const Json& object) {
  PermissionResultPayload payload;
  payload.id = readTextOr(object, "id");
  payload.decision = readTextOr(object, "decision");
  (void)readString(object, "rule");
  return payload;
}

CompactionEventData CompactionEventData::fromJson(const Json& object) {
  CompactionEventData data;
  data.originalCount = intFromJson(findValue(object, "original_count"));
  data.compactedCount = intFromJson(findValue(object, "compacted_count"));
  data.currentContextTokens = intFromJson(findValue(object, "current_context_tokens"));
  (void)readString(object, "model_name");
  return data;
}

BackgroundTaskEventData BackgroundTaskEventData::fromJson(const Json& eventData) {
  static const Json kEmpty = Json::object();
  const Json* state = findValue(eventData, "state");
  const Json* found = state && state->is_object() ? findValue(*state, "metadata") : nullptr;
  const Json& metadata = found && found->is_object() ? *found : kEmpty;
  const auto text = [&metadata](std::initializer_list<const char*> keys) {
    return nullableStringFromJson(firstPresent(metadata, keys));
  };
  const auto date = [&metadata](const char* key) { return dateTimeFromJson(findValue(metadata, key)); };

  BackgroundTaskEventData data;
  data.taskId = stringFromJson(firstPresent(metadata, {"background_task_id", "task_id"}));
  data.subagentSessionId = stringFromJson(findValue(metadata, "subagent_session_id"));
  if (data.subagentSessionId.empty() && !data.taskId.empty()) data.subagentSessionId = "subagent_" + data.taskId;
  data.description = text({"description"});
  data.agentType = text({"agent_type"});
  data.skillName = text({"skill_name", "skillName", "skill"});
  data.teammateId = text({"teammate_id"});
  data.state = text({"state"});
  if (metadata.contains("progress")) data.progress = intFromJson(findValue(metadata, "progress"));
  data.createdAt = date("created_at");
  data.startedAt = date("started_at");
  data.lastActivityAt = date("last_activity_at");
  data.completedAt = date("completed_at");
  data.currentTool = text({"current_tool", "currentTool"});
  data.resultAvailable = boolFromJson(firstPresent(metadata, {"result_available", "resultAvailable"}));
  data.resultPreview = text({"result_preview", "resultPreview"});
  data.error = text({"error"});
  return data;
}

AssessmentStatusEvent AssessmentStatusEvent::fromJson(const Json& object) {
  return AssessmentStatusEvent{readTextOr(object, "session_id"), readTextOr(object, "status")};
}

}  // namespace tessarel
