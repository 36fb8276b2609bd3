#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/background_task_event_data.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/models/chat/queued_message_data.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/services/chat/go_agent_event_payloads.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kUnknownSseEventLog = "Unknown SSE event type: ";

class GoAgentEventType {
 public:
  enum Value : std::uint8_t {
    connected,
    token,
    part,
    thinking,
    toolCall,
    toolResult,
    stateUpdate,
    userMessage,
    clearChat,
    stateChanged,
    transcriptSnapshot,
    promptQueueSnapshot,
    boardSnapshot,
    subagentsSnapshot,
    runtimeSnapshot,
    chatChanged,
    chatResetRequired,
    statusChanged,
    compaction,
    suggestions,
    backgroundTaskCreated,
    backgroundTaskStarted,
    backgroundTaskCompleted,
    backgroundTaskFailed,
    backgroundTaskCancelled,
    backgroundTaskEvent,
    question,
    questionAnswered,
    questionTimeout,
    permissionRequest,
    permissionResult,
    messageQueued,
    messageDispatched,
    messageDequeued,
    todosUpdated,
    mcpConnecting,
    mcpReady,
    mcpFailed,
    lspInstalling,
    lspReady,
    imageAnalysis,
    assessmentEntityChanged,
    chatTriggerUpdated,
    complete,
    error,
    heartbeat,
    close
  };
  static constexpr std::size_t kCount = 47;

  constexpr GoAgentEventType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // The type of a stream event name, compared exactly; none for a name the agent does not send.
  [[nodiscard]] static std::optional<GoAgentEventType> fromEventName(std::string_view name);
  // "GoAgentEventType.connected".
  [[nodiscard]] std::string toString() const;
  // The lifecycle kind of the six background-task types; none for every other type.
  [[nodiscard]] std::optional<BackgroundTaskEventKind> backgroundTaskKind() const;

 private:
  Value value_;
};

// One decoded event of an agent stream. Each type sets only the fields its event carries. Immutable value.
struct GoAgentEvent {
  // Decodes one complete event: its name, its data object and the numeric id it came with (0 for none). A value of
  // the wrong JSON type fails with the reader's error (JsonTypeError or FormatError) and gives no record. An unknown
  // name gives a stateUpdate event that keeps the data as its payload and logs "Unknown SSE event type: " and the
  // name, except for "snapshot". A missing or unreadable timestamp takes
  // the clock's current time.
  [[nodiscard]] static GoAgentEvent fromSseData(std::string_view eventName, const Json& data, std::int64_t sequence);

  GoAgentEventType type = GoAgentEventType::stateUpdate;
  std::string sessionId;
  std::optional<std::string> subagentSessionId;
  std::int64_t sequence = 0;
  std::optional<std::string> content;
  std::optional<Part> part;
  std::optional<ToolPartData> toolCall;
  std::optional<Json> toolResult;
  std::optional<SessionRuntimeStatus> status;
  std::optional<PendingQuestion> question;
  std::optional<std::string> error;
  std::optional<std::string> finishReason;
  std::optional<AgentType> agentType;
  std::optional<TokenUsage> tokenUsage;
  std::optional<std::int64_t> lastInputTokens;
  std::optional<std::int64_t> lastOutputTokens;
  std::optional<std::int64_t> compactionThresholdTokens;
  std::optional<BigInteger> stateVersion;
  std::optional<Json> stateDiff;
  std::optional<std::int64_t> streamOffset;
  std::optional<Json> payload;
  std::optional<std::string> newStatus;
  std::optional<CompactionEventData> compaction;
  std::optional<std::vector<std::string>> suggestions;
  std::optional<QueuedMessageData> queued;
  std::optional<PermissionRequestPayload> permission;
  std::optional<PermissionResultPayload> permissionResult;
  std::optional<bool> workerConnected;
  std::optional<std::string> serverId;
  std::optional<std::int64_t> toolCount;
  std::optional<std::string> serverError;
  std::optional<ImageAnalysisEventData> imageAnalysis;
  std::optional<AssessmentEntityChangedEventData> entityChanged;
  std::optional<ChatTriggerStateEventData> chatTrigger;
  std::optional<BackgroundTaskEventData> backgroundTask;
  DateTime timestamp = DateTime::fromMicrosecondsSinceEpoch(0, false);
  // The event name as the stream sent it: the one tell between the untyped events of the assessment stream.
  std::string name;
};

}  // namespace tessarel
