#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"

namespace tessarel {

// The agent session record, as session creation and fetch answer it. Immutable value.
struct AgentSession {
  // "session_id" is required text; "created_at" and "expires_at" must be ISO-8601 texts (JsonTypeError when missing,
  // DateFormatError when malformed), as must a present "updated_at". The dates and the worker keys are checked, not
  // kept.
  [[nodiscard]] static AgentSession fromJson(const Json& object);

  // The session runs only on a worker the user connects.
  [[nodiscard]] bool requiresOwnWorker() const { return dispatchPolicy == "byo_required"; }

  std::string sessionId;
  std::optional<std::string> name;
  AgentType agentType = AgentType::build;
  std::optional<SkillType> skill;
  SessionRuntimeStatus status = SessionRuntimeStatus::unknown;
  std::int64_t messageCount = 0;
  bool workerConnected = false;
  std::optional<std::string> dispatchPolicy;
};

}  // namespace tessarel
