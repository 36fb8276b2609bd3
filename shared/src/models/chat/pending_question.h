#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"

namespace tessarel {

// The details of a permission question: the request's id (also the question's) and the rule the server suggests
// for "Always allow", empty when none.
struct PermissionMeta {
  std::string permissionId;
  std::string suggestedRule;
};

// An open question of the agent. Immutable value.
struct PendingQuestion {
  // Strict reads; every "options" element must be a text. The parser always gives the askUser source.
  [[nodiscard]] static PendingQuestion fromJson(const Json& object);

  std::string id;
  std::string question;
  std::optional<std::vector<std::string>> options;
  bool multiSelect = false;
  std::optional<std::string> header;
  std::optional<std::string> context;
  PendingQuestionSource source = PendingQuestionSource::askUser;
  std::optional<PermissionMeta> permission;
};

}  // namespace tessarel
