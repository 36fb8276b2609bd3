/*
 * Decodes the snapshot of a session's state from JSON. One field table covers the whole record,
 * and the small rule types supply the reads that the shared rules do not: a version of any size,
 * the token usage map, token counts with a second source, and the message queue. Each rule gets
 * the whole enclosing object as well as its key, which lets the token counts look into
 * "token_usage" too. Rules read from the JSON and not from the record being filled, so they do not
 * depend on the order of the table.
 */
#include "shared/src/models/chat/session_state_buffer.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// A number of any size.
struct VersionRule {
  using Type = BigInteger;
  // Read as a BigInteger so that a version beyond 64 bits keeps its value. Only a value that was
  // not found gives none; anything found is passed on for conversion.
  [[nodiscard]] std::optional<BigInteger> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    return value ? std::optional<BigInteger>(BigInteger::fromJson(*value, key)) : std::nullopt;
  }
};
constexpr VersionRule version{};

// The integer entries of an object; anything else reads as none.
struct TokenUsageRule {
  using Type = TokenUsage;
  // The object test comes first because tokenUsageOf walks the entries without checking what it
  // was given.
  [[nodiscard]] std::optional<TokenUsage> get(const Json& object, std::string_view key) const {
    const Json* usage = findValue(object, key);
    return usage && usage->is_object() ? std::optional<TokenUsage>(tokenUsageOf(*usage)) : std::nullopt;
  }
};
constexpr TokenUsageRule tokenUsage{};

// The coerced count under the key, or, when that is 0, the integer `usageKey` of "token_usage".
struct TokensRule {
  using Type = std::int64_t;
  // The key inside "token_usage" that stands in for this count; the input and output fields each
  // name their own.
  const char* usageKey;

  // With "llm_input_tokens" 0 and "token_usage" {"last_input_tokens": 1200} the result is 1200.
  // With a direct count of 900 the usage is not looked at. A 0 that was really sent cannot be told
  // from a missing count, so it falls back as well. The result is never none: when both sources
  // fail, it is 0.
  [[nodiscard]] std::optional<std::int64_t> get(const Json& object, std::string_view key) const {
    const std::int64_t direct = intFromJson(findValue(object, key));
    if (direct != 0) return direct;
    const Json* usage = findValue(object, "token_usage");
    const Json* count = usage && usage->is_object() ? findValue(*usage, usageKey) : nullptr;
    // Stricter than the direct count, which is coerced: a usage entry of "1200" as text or 1200.5
    // is not an integer and gives 0.
    return count && count->is_number_integer() ? intFromJson(count) : 0;
  }
};

// The object elements in order, numbered from 1; none when the value is no list.
struct QueueRule {
  using Type = std::vector<QueuedMessageData>;
  // An empty list gives an empty queue, which differs from the none given for a value that is no
  // list. The positions come from listFromJson, so those sent with the entries are replaced.
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* queue = findValue(object, key);
    return queue && queue->is_array() ? std::optional<Type>(QueuedMessageData::listFromJson(*queue)) : std::nullopt;
  }
};
constexpr QueueRule queue{};

// A present "version" must be a number, "pending_question" an object and every "messages" entry an object; the
// token counts are coerced; lists and records of the wrong kind give none.
constexpr auto kSessionStateBufferFields =
    recordFields(field("version", &SessionStateBuffer::version, version),
                 field("messages", &SessionStateBuffer::messages, valueList<ClientMessage>),
                 field("status", &SessionStateBuffer::status, wireValue<SessionRuntimeStatus>),
                 field("agent_status", &SessionStateBuffer::agentStatus, text.orElse("idle")),
                 field("current_tool", &SessionStateBuffer::currentTool, text),
                 field("pending_question", &SessionStateBuffer::pendingQuestion, nested<PendingQuestion>),
                 field("agent_type", &SessionStateBuffer::agentType, text.orElse("build")),
                 field("token_usage", &SessionStateBuffer::tokenUsage, tokenUsage),
                 field("llm_input_tokens", &SessionStateBuffer::lastInputTokens, TokensRule{"last_input_tokens"}),
                 field("llm_output_tokens", &SessionStateBuffer::lastOutputTokens, TokensRule{"last_output_tokens"}),
                 field("compaction_threshold_tokens", &SessionStateBuffer::compactionThresholdTokens, coercedInteger),
                 field("error", &SessionStateBuffer::error, text),
                 field("subagent_active", &SessionStateBuffer::subagentActive, flag),
                 field("subagent_tool", &SessionStateBuffer::subagentTool, text),
                 field("subagent_status", &SessionStateBuffer::subagentStatus, text),
                 field("streaming_text", &SessionStateBuffer::streamingText, text),
                 field("streaming_text_offset", &SessionStateBuffer::streamingTextOffset, truncatedInteger),
                 field("auto_answer", &SessionStateBuffer::autoAnswer, flag),
                 field("todos", &SessionStateBuffer::todos, objectEntriesIfList<GoAgentTodoItem>),
                 field("taskLineItems", &SessionStateBuffer::taskLineItems, objectEntriesIfList<GoAgentTaskLineItem>),
                 field("plan", &SessionStateBuffer::plan, nestedIfObject<GoAgentPlanSummary>),
                 field("goal", &SessionStateBuffer::goal, nestedIfObject<GoAgentGoalSummary>),
                 field("subagents", &SessionStateBuffer::subagents, objectEntriesIfList<SubagentRosterEntry>),
                 field("pending_messages", &SessionStateBuffer::pendingMessages, queue));

}  // namespace

// Keeps the keys as they were sent, without a fixed set of names, so a new integer counter passes
// through with no change here.
TokenUsage tokenUsageOf(const Json& object) {
  TokenUsage usage;
  for (const auto& [key, value] : object.items()) {
    // Other values are left out and not stored as 0: {"a": 5, "b": 0.5, "c": null} gives only "a".
    // A reader must therefore expect a key to be missing.
    if (value.is_number_integer()) usage.emplace(key, intFromJson(&value));
  }
  return usage;
}

SessionStateBuffer SessionStateBuffer::fromJson(const Json& object) {
  SessionStateBuffer buffer;
  readFields<kSessionStateBufferFields>(buffer, object);
  return buffer;
}

}  // namespace tessarel
