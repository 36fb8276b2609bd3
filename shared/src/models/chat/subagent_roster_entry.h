#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/subagent_runtime_state.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// One subagent of a session's roster, as the subagents snapshot and the state carry it. Immutable value.
struct SubagentRosterEntry {
  // Optional texts are trimmed and blank ones are none; the times are coerced.
  [[nodiscard]] static SubagentRosterEntry fromJson(const Json& object);

  // The runtime state the entry describes, its task status read as a background-task state. An entry without
  // times was first seen and observed `now`.
  [[nodiscard]] SubagentRuntimeState toRuntimeState(const DateTime& now) const;

  std::string subagentSessionId;
  std::optional<std::string> teammateId;
  std::optional<std::string> agentType;
  std::optional<std::string> skillName;
  SessionRuntimeStatus status = SessionRuntimeStatus::unknown;
  std::optional<std::string> taskStatus;
  std::optional<std::string> backgroundTaskId;
  std::optional<std::string> resultPreview;
  std::optional<std::string> error;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
};

}  // namespace tessarel
