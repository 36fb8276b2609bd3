#include "shared/src/models/chat/session_state_buffer.h"

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

namespace {

// The object elements of the list under `key`, each read by T::fromJson; none when the value is no list.
template <class T>
std::optional<std::vector<T>> objectListOf(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<T> list;
  for (const Json& element : *value) {
    if (element.is_object()) list.push_back(T::fromJson(element));
  }
  return list;
}

template <class T>
std::optional<T> objectOf(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (!value || !value->is_object()) return std::nullopt;
  return T::fromJson(*value);
}

// The lenient count under `key`, or the usage's `usageKey` when that is 0.
std::int64_t tokensOf(const Json& object, std::string_view key, const std::optional<TokenUsage>& usage,
                      const char* usageKey) {
  const std::int64_t direct = intFromJson(findValue(object, key));
  if (direct != 0 || !usage) return direct;
  const auto found = usage->find(usageKey);
  return found == usage->end() ? 0 : found->second;
}

}  // namespace

TokenUsage tokenUsageOf(const Json& object) {
  TokenUsage usage;
  for (const auto& [key, value] : object.items()) {
    if (value.is_number_integer()) usage.emplace(key, intFromJson(&value));
  }
  return usage;
}

SessionStateBuffer SessionStateBuffer::fromJson(const Json& object) {
  SessionStateBuffer buffer;
  if (const Json* version = findValue(object, "version")) buffer.version = BigInteger::fromJson(*version, "version");
  if (const Json* messages = readArray(object, "messages")) {
    for (const Json& message : *messages) {
      buffer.messages.push_back(ClientMessage::fromJson(expectObject(message, "messages")));
    }
  }
  buffer.status = SessionRuntimeStatus::fromString(readString(object, "status"));
  buffer.agentStatus = readTextOr(object, "agent_status", "idle");
  buffer.currentTool = readString(object, "current_tool");
  if (const Json* question = readObject(object, "pending_question")) {
    buffer.pendingQuestion = PendingQuestion::fromJson(*question);
  }
  buffer.agentType = readTextOr(object, "agent_type", "build");
  if (const Json* usage = findValue(object, "token_usage"); usage && usage->is_object()) {
    buffer.tokenUsage = tokenUsageOf(*usage);
  }
  buffer.lastInputTokens = tokensOf(object, "llm_input_tokens", buffer.tokenUsage, "last_input_tokens");
  buffer.lastOutputTokens = tokensOf(object, "llm_output_tokens", buffer.tokenUsage, "last_output_tokens");
  buffer.compactionThresholdTokens = intFromJson(findValue(object, "compaction_threshold_tokens"));
  buffer.error = readString(object, "error");
  buffer.subagentActive = readBoolOr(object, "subagent_active");
  buffer.subagentTool = readString(object, "subagent_tool");
  buffer.subagentStatus = readString(object, "subagent_status");
  buffer.streamingText = readTextOr(object, "streaming_text");
  buffer.streamingTextOffset = readTruncatedInt(object, "streaming_text_offset");
  buffer.autoAnswer = readBoolOr(object, "auto_answer");
  buffer.todos = objectListOf<GoAgentTodoItem>(object, "todos");
  buffer.taskLineItems = objectListOf<GoAgentTaskLineItem>(object, "taskLineItems");
  buffer.plan = objectOf<GoAgentPlanSummary>(object, "plan");
  buffer.goal = objectOf<GoAgentGoalSummary>(object, "goal");
  buffer.subagents = objectListOf<SubagentRosterEntry>(object, "subagents");
  if (const Json* pending = findValue(object, "pending_messages"); pending && pending->is_array()) {
    buffer.pendingMessages = QueuedMessageData::listFromJson(*pending);
  }
  return buffer;
}

}  // namespace tessarel
