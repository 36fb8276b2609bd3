#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/triggers/models/agent_trigger_state.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kUnknownTriggerStateLog = "Unknown chat trigger state: ";

// The payload records of the agent's stream events. Immutable values built from a string-keyed object: values read
// as texts must be texts when present (JsonTypeError otherwise), absent ones take the default.

// A trigger of the session changed state.
struct ChatTriggerStateEventData {
  // A state that names no member gives none and logs the warning "Unknown chat trigger state: " and the value.
  [[nodiscard]] static ChatTriggerStateEventData fromJson(const Json& object);

  std::string id;
  std::optional<AgentTriggerState> state;
};

// An entity of an assessment changed on the server; camel-case keys.
struct AssessmentEntityChangedEventData {
  // Every element of "entityIds" is taken in its text form.
  [[nodiscard]] static AssessmentEntityChangedEventData fromJson(const Json& object);

  std::string assessmentId;
  std::string entityType;
  std::string action;
  std::vector<std::string> entityIds;
};

// Progress of an image's analysis; camel-case keys. "assessmentId" is checked, not kept.
struct ImageAnalysisEventData {
  [[nodiscard]] static ImageAnalysisEventData fromJson(const Json& object);

  std::string imageId;
  std::string analysisType;
  std::string status;
};

struct PermissionRequestPayload {
  [[nodiscard]] static PermissionRequestPayload fromJson(const Json& object);

  std::string id;
  std::string kind;
  Json data = Json::object();
  std::string suggestedRule;
};

// "rule" is checked, not kept.
struct PermissionResultPayload {
  [[nodiscard]] static PermissionResultPayload fromJson(const Json& object);

  std::string id;
  std::string decision;
};

// The counts are coerced; "model_name" is checked, not kept.
struct CompactionEventData {
  [[nodiscard]] static CompactionEventData fromJson(const Json& object);

  std::int64_t originalCount = 0;
  std::int64_t compactedCount = 0;
  std::int64_t currentContextTokens = 0;
};

// One session of the colleague status stream of an assessment.
struct AssessmentStatusEvent {
  [[nodiscard]] static AssessmentStatusEvent fromJson(const Json& object);

  std::string sessionId;
  std::string status;
};

}  // namespace tessarel
