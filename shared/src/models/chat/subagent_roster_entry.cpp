#include "shared/src/models/chat/subagent_roster_entry.h"

#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

std::optional<std::string> trimmedText(const Json& object, std::string_view key) {
  const std::optional<std::string> text = readString(object, key);
  if (!text) return std::nullopt;
  const std::string_view trimmed = trimText(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

SubagentRosterEntry SubagentRosterEntry::fromJson(const Json& object) {
  SubagentRosterEntry entry;
  entry.subagentSessionId = readTextOr(object, "subagent_session_id");
  entry.teammateId = trimmedText(object, "teammate_id");
  entry.agentType = trimmedText(object, "agent_type");
  entry.skillName = trimmedText(object, "skill_name");
  entry.status = SessionRuntimeStatus::fromString(readString(object, "status"));
  entry.taskStatus = trimmedText(object, "task_status");
  entry.backgroundTaskId = trimmedText(object, "background_task_id");
  entry.resultPreview = trimmedText(object, "result_preview");
  entry.error = trimmedText(object, "error");
  entry.createdAt = dateTimeFromJson(findValue(object, "created_at"));
  entry.updatedAt = dateTimeFromJson(findValue(object, "updated_at"));
  return entry;
}

}  // namespace tessarel
