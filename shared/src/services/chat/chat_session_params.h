#pragma once

#include <optional>
#include <string>

#include "shared/src/models/chat/agent_wire_enumerations.h"

namespace tessarel {

// What a chat adapter asks the session controller to create its server session with; each optional value is sent
// only when set ("assessment_uid", "assessment_category", "record_file_uid", "report_uid"). Immutable value.
struct ChatSessionParams {
  friend bool operator==(const ChatSessionParams&, const ChatSessionParams&) = default;

  AgentType agentType = AgentType::build;
  std::optional<std::string> assessmentUid;
  std::optional<std::string> assessmentCategory;
  std::optional<std::string> recordFileUid;
  std::optional<std::string> reportUid;
};

}  // namespace tessarel
