#include "shared/src/services/chat/go_agent_event_payloads.h"

#include "platform/json/format_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// A trigger state that names no member reads as none, with a warning.
struct TriggerStateRule {
  using Type = AgentTriggerState;
  [[nodiscard]] std::optional<AgentTriggerState> get(const Json& object, std::string_view key) const {
    const std::optional<std::string> raw = readString(object, key);
    try {
      return AgentTriggerState::fromJson(raw);
    } catch (const FormatError&) {
      logWarning("Unknown chat trigger state: " + raw.value_or("null"));
      return std::nullopt;
    }
  }
};

// The text form of every element of an array.
struct TextFormsRule {
  using Type = std::vector<std::string>;
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* ids = readArray(object, key);
    if (!ids) return std::nullopt;
    Type texts;
    for (const Json& id : *ids) texts.push_back(jsonTextForm(id));
    return texts;
  }
};

// Present, even as null: the coerced number, 0 when there is none.
struct CountIfPresentRule {
  using Type = std::int64_t;
  [[nodiscard]] std::optional<std::int64_t> get(const Json& object, std::string_view key) const {
    if (!object.contains(key)) return std::nullopt;
    return intFromJson(findValue(object, key));
  }
};

constexpr auto kTriggerStateFields =
    recordFields(field("id", &ChatTriggerStateEventData::id, text),
                 field("state", &ChatTriggerStateEventData::state, TriggerStateRule{}));

constexpr auto kEntityChangedFields =
    recordFields(field("assessmentId", &AssessmentEntityChangedEventData::assessmentId, text),
                 field("entityType", &AssessmentEntityChangedEventData::entityType, text),
                 field("action", &AssessmentEntityChangedEventData::action, text),
                 field("entityIds", &AssessmentEntityChangedEventData::entityIds, TextFormsRule{}));

constexpr auto kImageAnalysisFields =
    recordFields(field("imageId", &ImageAnalysisEventData::imageId, text),
                 field("analysisType", &ImageAnalysisEventData::analysisType, text),
                 field("status", &ImageAnalysisEventData::status, text), checked("assessmentId", text));

constexpr auto kPermissionRequestFields =
    recordFields(field("id", &PermissionRequestPayload::id, text), field("kind", &PermissionRequestPayload::kind, text),
                 field("data", &PermissionRequestPayload::data, keptObject.orEmpty()),
                 field("suggested_rule", &PermissionRequestPayload::suggestedRule, text));

constexpr auto kPermissionResultFields =
    recordFields(field("id", &PermissionResultPayload::id, text),
                 field("decision", &PermissionResultPayload::decision, text), checked("rule", text));

constexpr auto kCompactionFields =
    recordFields(field("original_count", &CompactionEventData::originalCount, coercedInteger),
                 field("compacted_count", &CompactionEventData::compactedCount, coercedInteger),
                 field("current_context_tokens", &CompactionEventData::currentContextTokens, coercedInteger),
                 checked("model_name", text));

// Read from the metadata with the tolerant readers: where several keys are named, the first one that is not null
// counts. Without a "subagent_session_id" the session is named after the task (fromJson).
constexpr auto kBackgroundTaskFields = recordFields(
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

constexpr auto kAssessmentStatusFields = recordFields(field("session_id", &AssessmentStatusEvent::sessionId, text),
                                                      field("status", &AssessmentStatusEvent::status, text));

template <const auto& kFields, class Record>
Record decoded(const Json& object) {
  Record record;
  readFields<kFields>(record, object);
  return record;
}

}  // namespace

ChatTriggerStateEventData ChatTriggerStateEventData::fromJson(const Json& object) {
  return decoded<kTriggerStateFields, ChatTriggerStateEventData>(object);
}

AssessmentEntityChangedEventData AssessmentEntityChangedEventData::fromJson(const Json& object) {
  return decoded<kEntityChangedFields, AssessmentEntityChangedEventData>(object);
}

ImageAnalysisEventData ImageAnalysisEventData::fromJson(const Json& object) {
  return decoded<kImageAnalysisFields, ImageAnalysisEventData>(object);
}

PermissionRequestPayload PermissionRequestPayload::fromJson(const Json& object) {
  return decoded<kPermissionRequestFields, PermissionRequestPayload>(object);
}

PermissionResultPayload PermissionResultPayload::fromJson(const Json& object) {
  return decoded<kPermissionResultFields, PermissionResultPayload>(object);
}

CompactionEventData CompactionEventData::fromJson(const Json& object) {
  return decoded<kCompactionFields, CompactionEventData>(object);
}

BackgroundTaskEventData BackgroundTaskEventData::fromJson(const Json& eventData) {
  static const Json kEmpty = Json::object();
  const Json* state = findValue(eventData, "state");
  const Json* found = state && state->is_object() ? findValue(*state, "metadata") : nullptr;
  auto data = decoded<kBackgroundTaskFields, BackgroundTaskEventData>(found && found->is_object() ? *found : kEmpty);
  if (data.subagentSessionId.empty() && !data.taskId.empty()) data.subagentSessionId = "subagent_" + data.taskId;
  return data;
}

AssessmentStatusEvent AssessmentStatusEvent::fromJson(const Json& object) {
  return decoded<kAssessmentStatusFields, AssessmentStatusEvent>(object);
}

}  // namespace tessarel
