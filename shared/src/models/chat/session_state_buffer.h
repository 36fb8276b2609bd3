#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/models/chat/queued_message_data.h"
#include "shared/src/models/chat/subagent_roster_entry.h"

namespace tessarel {

// A map of token counts: only the entries whose value is a JSON integer, keys as text.
using TokenUsage = std::map<std::string, std::int64_t>;
// The integer entries of `object`.
[[nodiscard]] TokenUsage tokenUsageOf(const Json& object);

// The body of a session's state request. Immutable value.
struct SessionStateBuffer {
  // A present "version" must be a number, "pending_question" an object and every "messages" entry an object, else
  // a JsonTypeError; the token counts are coerced; lists of the wrong kind give none.
  [[nodiscard]] static SessionStateBuffer fromJson(const Json& object);

  BigInteger version;
  std::vector<ClientMessage> messages;
  SessionRuntimeStatus status = SessionRuntimeStatus::unknown;
  std::string agentStatus = "idle";
  std::optional<std::string> currentTool;
  std::optional<PendingQuestion> pendingQuestion;
  std::string agentType = "build";
  std::optional<TokenUsage> tokenUsage;
  std::int64_t lastInputTokens = 0;
  std::int64_t lastOutputTokens = 0;
  std::int64_t compactionThresholdTokens = 0;
  std::optional<std::string> error;
  bool subagentActive = false;
  std::optional<std::string> subagentTool;
  std::optional<std::string> subagentStatus;
  std::string streamingText;
  std::optional<std::int64_t> streamingTextOffset;
  bool autoAnswer = false;
  std::optional<std::vector<GoAgentTodoItem>> todos;
  std::optional<std::vector<GoAgentTaskLineItem>> taskLineItems;
  std::optional<GoAgentPlanSummary> plan;
  std::optional<GoAgentGoalSummary> goal;
  std::optional<std::vector<SubagentRosterEntry>> subagents;
  std::optional<std::vector<QueuedMessageData>> pendingMessages;
};

}  // namespace tessarel
