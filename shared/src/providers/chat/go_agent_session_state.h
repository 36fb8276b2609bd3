#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_session.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/models/chat/chat_message.h"
#include "shared/src/models/chat/go_agent_tool_servers.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/models/chat/queued_message_data.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/models/chat/subagent_runtime_state.h"
#include "shared/src/providers/chat/shared_list.h"
#include "shared/src/providers/chat/shared_text.h"
#include "shared/src/services/chat/go_agent_sse_service.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The coarse life-cycle phase of a chat session, which the chat panel turns into its banner. The order (the index)
// is part of the contract.
enum class GoAgentSessionPhase : std::uint8_t {
  idle,
  creatingSession,
  sessionCreated,
  connectingStream,
  streamConnected,
  ready,
  reconnecting,
  disconnected,
  workerOffline,
  sessionError,
};

// "GoAgentSessionPhase.ready".
[[nodiscard]] std::string toString(GoAgentSessionPhase phase);

struct GoAgentSessionStateChanges;

// What one chat session shows: the one value its controller publishes and every chat view reads. Immutable: a
// change is a new record made with copyWith. It has no value equality; watchers of one field compare that field.
// Lists are SharedLists and the records that have no value equality are shared (null for none), so a copy costs
// the same whatever the transcript holds.
struct GoAgentSessionState {
  // A copy with the given values; an absent value keeps the current one, and a clear flag empties its field even
  // when a value for it is given too. So `session`, `tokenUsage` and `lastSseEventTime` cannot be reset here.
  [[nodiscard]] GoAgentSessionState copyWith(GoAgentSessionStateChanges changes) const;

  // The server runs the session now.
  [[nodiscard]] bool isProcessing() const { return runtimeStatus == SessionRuntimeStatus::running; }

  // The server session this key is bound to; its id goes into every request.
  std::shared_ptr<const AgentSession> session;
  SharedList<ChatMessage> messages;  // oldest first
  bool isConnected = false;          // the event stream is open
  bool workerConnected = false;      // a worker runs the agent
  GoAgentSessionPhase phase = GoAgentSessionPhase::idle;
  SessionRuntimeStatus runtimeStatus = SessionRuntimeStatus::unknown;
  SharedText streamingMessage;        // the assistant message being streamed
  std::int64_t streamFoldOffset = 0;  // UTF-8 bytes of the streamed text that streamingMessage holds
  bool streamFoldValid = false;       // the offset may fold the next delta
  bool isStreaming = false;
  SharedList<Part> streamingParts;
  SharedList<Part> toolTimelineParts;
  std::optional<std::string> currentReasoning;
  std::shared_ptr<const PendingQuestion> pendingQuestion;  // the open question or permission request
  AgentStatus agentStatus = AgentStatus::idle;
  std::optional<std::string> currentTool;
  std::optional<std::string> currentToolContext;  // a query, a file or an item name
  std::optional<std::string> error;               // the last error to show
  SseConnectionStatus connectionStatus = SseConnectionStatus::disconnected;
  std::string currentAgentType = "build";  // sent with each outgoing message
  std::optional<TokenUsage> tokenUsage;
  std::int64_t llmInputTokens = 0;             // of the last model call
  std::int64_t llmOutputTokens = 0;            // of the last model call
  std::int64_t compactionThresholdTokens = 0;  // 0 while unknown
  std::optional<Json> stateMetadata;           // an object, from the last full state
  bool isSubagentActive = false;
  std::optional<std::string> subagentTool;
  std::optional<std::string> subagentStatus;
  std::map<std::string, SubagentRuntimeState> subagentRuntimeStates;  // by child session id
  std::optional<DateTime> lastSseEventTime;                           // local time of the last heartbeat
  bool autoAnswer = false;
  BigInteger stateVersion;   // of the last applied server state
  bool stateLoaded = false;  // a full state or transcript was applied since the last clear
  SharedList<std::string> suggestions;
  SharedList<QueuedMessageData> queuedMessages;
  SharedList<GoAgentTodoItem> todos;
  std::optional<SharedList<GoAgentTaskLineItem>> taskLineItems;  // none: no task board known
  std::shared_ptr<const GoAgentPlanSummary> plan;
  std::shared_ptr<const GoAgentGoalSummary> goal;
  SharedList<GoAgentMcpServer> mcpServers;
  SharedList<GoAgentLspServer> lspServers;
};

// The arguments of GoAgentSessionState::copyWith, in the record's order, then the clear flags: pass the changed
// ones by name, `state.copyWith({.phase = GoAgentSessionPhase::ready, .clearError = true})`.
struct GoAgentSessionStateChanges {
  std::shared_ptr<const AgentSession> session;
  std::optional<SharedList<ChatMessage>> messages;
  std::optional<bool> isConnected;
  std::optional<bool> workerConnected;
  std::optional<GoAgentSessionPhase> phase;
  std::optional<SessionRuntimeStatus> runtimeStatus;
  std::optional<SharedText> streamingMessage;
  std::optional<std::int64_t> streamFoldOffset;
  std::optional<bool> streamFoldValid;
  std::optional<bool> isStreaming;
  std::optional<SharedList<Part>> streamingParts;
  std::optional<SharedList<Part>> toolTimelineParts;
  std::optional<std::string> currentReasoning;
  std::shared_ptr<const PendingQuestion> pendingQuestion;
  std::optional<AgentStatus> agentStatus;
  std::optional<std::string> currentTool;
  std::optional<std::string> currentToolContext;
  std::optional<std::string> error;
  std::optional<SseConnectionStatus> connectionStatus;
  std::optional<std::string> currentAgentType;
  std::optional<TokenUsage> tokenUsage;
  std::optional<std::int64_t> llmInputTokens;
  std::optional<std::int64_t> llmOutputTokens;
  std::optional<std::int64_t> compactionThresholdTokens;
  std::optional<Json> stateMetadata;
  std::optional<bool> isSubagentActive;
  std::optional<std::string> subagentTool;
  std::optional<std::string> subagentStatus;
  std::optional<std::map<std::string, SubagentRuntimeState>> subagentRuntimeStates;
  std::optional<DateTime> lastSseEventTime;
  std::optional<bool> autoAnswer;
  std::optional<BigInteger> stateVersion;
  std::optional<bool> stateLoaded;
  std::optional<SharedList<std::string>> suggestions;
  std::optional<SharedList<QueuedMessageData>> queuedMessages;
  std::optional<SharedList<GoAgentTodoItem>> todos;
  std::optional<SharedList<GoAgentTaskLineItem>> taskLineItems;
  std::shared_ptr<const GoAgentPlanSummary> plan;
  std::shared_ptr<const GoAgentGoalSummary> goal;
  std::optional<SharedList<GoAgentMcpServer>> mcpServers;
  std::optional<SharedList<GoAgentLspServer>> lspServers;

  bool clearCurrentReasoning = false;
  bool clearPendingQuestion = false;
  bool clearCurrentTool = false;
  bool clearCurrentToolContext = false;
  bool clearError = false;
  bool clearStateMetadata = false;
  bool clearSubagentTool = false;
  bool clearSubagentStatus = false;
  bool clearTaskLineItems = false;
  bool clearPlan = false;
  bool clearGoal = false;
};

}  // namespace tessarel
