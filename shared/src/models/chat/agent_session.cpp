/*
 * Decodes the session record through a table of field rules, two of which are defined here for
 * keys that are validated without being stored. Such a key can still make fromJson throw, so a
 * record that comes back has passed the checks on its dates and worker keys too.
 */
#include "shared/src/models/chat/agent_session.h"

#include "shared/src/models/chat/agent_field_rules.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace {

// An ISO-8601 text that must be there, or may be absent (`optional`); the empty text is malformed too.
struct DateTextRule {
  using Type = DateTime;
  bool optional = false;

  [[nodiscard]] std::optional<DateTime> get(const Json& object, std::string_view key) const {
    // Absent and null both end here for an optional date; a required one goes on to requireString,
    // which raises the type error.
    if (optional && !findValue(object, key)) return std::nullopt;
    // The type is settled first, then emptiness, so a number fails as a wrong type and "" as a
    // malformed date that names its key.
    if (requireString(object, key).empty()) throw DateFormatError("", std::string(key));
    return readDateField(object, key);
  }
};
constexpr DateTextRule dateText{};
constexpr DateTextRule dateTextIfAny{.optional = true};

// Each element a text or null.
struct TextsRule {
  using Type = bool;
  // The bool only reports that an array was there and passed; an empty array passes too. asString
  // is called for the error it raises on a wrong element, and its result is discarded.
  [[nodiscard]] std::optional<bool> get(const Json& object, std::string_view key) const {
    const Json* array = readArray(object, key);
    if (!array) return std::nullopt;
    for (const Json& element : *array) (void)asString(element, key);
    return true;
  }
};
constexpr TextsRule texts{};

// The dates and the worker keys are checked, not kept.
constexpr auto kAgentSessionFields = recordFields(
    field("session_id", &AgentSession::sessionId, text, {.required = true}), field("name", &AgentSession::name, text),
    field("agent_type", &AgentSession::agentType, wireValue<AgentType>),
    field("skill", &AgentSession::skill, wireValue<SkillType>),
    field("status", &AgentSession::status, wireValue<SessionRuntimeStatus>),
    field("message_count", &AgentSession::messageCount, integer),
    field("worker_connected", &AgentSession::workerConnected, flag),
    field("dispatch_policy", &AgentSession::dispatchPolicy, text), checked("created_at", dateText),
    checked("expires_at", dateText), checked("updated_at", dateTextIfAny), checked("agent_name", text),
    checked("error", text), checked("worker_kind", text), checked("worker_id", text),
    checked("worker_network_id", text), checked("worker_capabilities", texts));

}  // namespace

AgentSession AgentSession::fromJson(const Json& object) {
  AgentSession session;
  readFields<kAgentSessionFields>(session, object);
  return session;
}

}  // namespace tessarel
