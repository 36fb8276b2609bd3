/*
 * Decodes the JSON objects carried by agent events into small records. Each record has a constant
 * table that ties a JSON key to a member and a reading rule; its fromJson passes that table to
 * decoded, which runs all the rules over a fresh record. A new key therefore needs a table entry
 * and, if it is to be kept, a member, but no new reading code.
 */
#include "shared/src/services/chat/go_agent_event_payloads.h"

#include "platform/json/format_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// A trigger state that names no member reads as none, with a warning.
struct TriggerStateRule {
  using Type = AgentTriggerState;
  // The text is read outside the try block on purpose of scope: a value of the wrong JSON type
  // still fails the decoding, and only a text that names no state is softened to none. If an
  // absent text is refused as well, the log shows "null".
  [[nodiscard]] std::optional<AgentTriggerState> get(const Json& object, std::string_view key) const {
    const std::optional<std::string> raw = readString(object, key);
    try {
      return AgentTriggerState::fromJson(raw);
    } catch (const FormatError&) {
      logWarning(kUnknownTriggerStateLog + raw.value_or("null"));
      return std::nullopt;
    }
  }
};

// The text form of every element of an array.
struct TextFormsRule {
  using Type = std::vector<std::string>;
  // A missing array gives none and an empty one an empty list. Elements are not checked for their
  // type, so ids sent as numbers are accepted beside texts; order and duplicates stay as they
  // came.
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* ids = readArray(object, key);
    if (!ids) return std::nullopt;
    Type texts;
    for (const Json& id : *ids) texts.push_back(jsonTextForm(id));
    return texts;
  }
};

// The keys are matched as the stream spells them, so camel case in one table and snake case in
// another is no slip to be evened out.
constexpr auto kTriggerStateFields =
    recordFields(field("id", &ChatTriggerStateEventData::id, text),
                 field("state", &ChatTriggerStateEventData::state, TriggerStateRule{}));

constexpr auto kEntityChangedFields =
    recordFields(field("assessmentId", &AssessmentEntityChangedEventData::assessmentId, text),
                 field("entityType", &AssessmentEntityChangedEventData::entityType, text),
                 field("action", &AssessmentEntityChangedEventData::action, text),
                 field("entityIds", &AssessmentEntityChangedEventData::entityIds, TextFormsRule{}));

// An entry made with `checked` names no member: its key is read by the rule but its value is not
// kept.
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

constexpr auto kAssessmentStatusFields = recordFields(field("session_id", &AssessmentStatusEvent::sessionId, text),
                                                      field("status", &AssessmentStatusEvent::status, text));

// The table is a template argument by reference, which requires a constant with static storage.
// The record is a local, so when a rule throws, the caller never sees a half-filled one.
template <const auto& kFields, class Record>
Record decoded(const Json& object) {
  Record record;
  readFields<kFields>(record, object);
  return record;
}

}  // namespace

// May be given an empty object, as happens when an event has no "chat_trigger".
ChatTriggerStateEventData ChatTriggerStateEventData::fromJson(const Json& object) {
  return decoded<kTriggerStateFields, ChatTriggerStateEventData>(object);
}

AssessmentEntityChangedEventData AssessmentEntityChangedEventData::fromJson(const Json& object) {
  return decoded<kEntityChangedFields, AssessmentEntityChangedEventData>(object);
}

// Receives the event's whole data, so its keys share one level with general ones such as
// "session_id".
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

AssessmentStatusEvent AssessmentStatusEvent::fromJson(const Json& object) {
  return decoded<kAssessmentStatusFields, AssessmentStatusEvent>(object);
}

}  // namespace tessarel
