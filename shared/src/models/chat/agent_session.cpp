#include "shared/src/models/chat/agent_session.h"

#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace {

// A date-time text that must be there; the empty text is malformed too.
void requireDate(const Json& object, std::string_view key) {
  if (requireString(object, key).empty()) throw DateFormatError("", std::string(key));
  (void)readDateField(object, key);
}

}  // namespace

AgentSession AgentSession::fromJson(const Json& object) {
  AgentSession session;
  session.sessionId = requireString(object, "session_id");
  session.name = readString(object, "name");
  session.agentType = AgentType::fromString(readString(object, "agent_type"));
  session.skill = SkillType::fromString(readString(object, "skill"));
  session.status = SessionRuntimeStatus::fromString(readString(object, "status"));
  session.messageCount = readIntOr(object, "message_count");
  session.workerConnected = readBoolOr(object, "worker_connected");
  session.dispatchPolicy = readString(object, "dispatch_policy");
  requireDate(object, "created_at");
  requireDate(object, "expires_at");
  if (findValue(object, "updated_at")) requireDate(object, "updated_at");
  for (const char* key : {"agent_name", "error", "worker_kind", "worker_id", "worker_network_id"}) {
    (void)readString(object, key);
  }
  if (const Json* capabilities = readArray(object, "worker_capabilities")) {
    for (const Json& capability : *capabilities) (void)asString(capability, "worker_capabilities");
  }
  return session;
}

}  // namespace tessarel
