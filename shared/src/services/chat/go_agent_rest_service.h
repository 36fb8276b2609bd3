#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/future_provider.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/agent_session.h"
#include "shared/src/models/chat/agent_slash_command_spec.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/chat_sync_records.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/session_state_buffer.h"

namespace tessarel {

class HttpClientWrapper;

// The error of the agent client for a status outside 200-299 that reaches it. "ApiException: <message> (status: N)".
class ApiException : public std::runtime_error {
 public:
  ApiException(std::string message, int statusCode);

  [[nodiscard]] const std::string& message() const { return message_; }
  [[nodiscard]] int statusCode() const { return statusCode_; }

 private:
  std::string message_;
  int statusCode_;
};

// The result of sending a message: the event cursor the reply carried.
struct QueueMessageResult {
  std::optional<std::string> eventCursor;
};

// The optional values of a new session.
struct AgentSessionOptions {
  std::optional<std::string> eventUid;
  std::optional<std::string> assessmentUid;
  std::optional<std::string> assessmentCategory;
  std::optional<std::string> recordFileUid;
  std::optional<std::string> reportUid;
  std::optional<SkillType> skill;
};

// How a completion suggestion ended, for its telemetry.
struct CompletionOutcomeReport {
  std::string outcome;  // "shown", "accepted", "partial", "rejected" or "suppressed"
  std::optional<std::string> reason;
  std::int64_t prefixLength = 0;
  std::int64_t suffixLength = 0;
  std::int64_t completionLength = 0;
  std::int64_t acceptedLength = 0;
  std::int64_t latencyMs = 0;
  bool fromCache = false;
  Json features = Json::object();
};

// The request/response client of the agent service under "/go-api/agent": sessions, messages, history and state,
// the durable chat-sync catch-up, commands, slash commands, suggestions, completions, triggers, the prompt queue,
// rewind, answers, permissions, auto-answer and colleagues' sessions; it also builds the event streams' URLs. Ids
// go into the path as one percent-encoded segment each. Holds only the HTTP client: every call is independent,
// and calls under way do not need the object. Main loop only.
//
// Failures reach the caller as the HTTP client's ApiError family (or ApiException, or the reply reader's
// JsonTypeError and FormatError); the calls named so record them with the central error handler first.
class GoAgentRestService {
 public:
  explicit GoAgentRestService(std::shared_ptr<HttpClientWrapper> client);

  // 11 characters of the URL-safe Base64 alphabet from 8 secure random bytes.
  [[nodiscard]] static std::string newRequestId();
  // The environment's REST base URL of the moment followed by "/go-api/agent".
  [[nodiscard]] static std::string baseUrl();

  [[nodiscard]] platform::Future<AgentSession> createSession(AgentType agentType, AgentSessionOptions options = {});
  [[nodiscard]] platform::Future<AgentSession> getSession(std::string sessionId);
  [[nodiscard]] platform::Future<QueueMessageResult> sendMessage(std::string sessionId, std::string content,
                                                                 std::optional<std::string> agent,
                                                                 std::vector<std::string> imageUrls,
                                                                 std::optional<Json> metadata, std::string requestId);
  [[nodiscard]] platform::Future<std::vector<AgentMessage>> getMessages(std::string sessionId);
  [[nodiscard]] platform::Future<AgentMessageHistoryPage> getMessageHistoryPage(
      std::string sessionId, std::optional<std::string> anchorMessageId, std::optional<std::int64_t> page,
      std::int64_t pageSize, AgentMessageHistoryRole role);
  [[nodiscard]] platform::Future<SessionStateBuffer> getState(std::string sessionId, bool readonly = false,
                                                              std::optional<std::string> parentSessionId = {});

  [[nodiscard]] static std::string getStreamUrl(const std::string& sessionId, bool readonly = false,
                                                const std::optional<std::string>& parentSessionId = {});
  [[nodiscard]] static std::string getChatSyncStreamUrl(const std::string& sessionId);
  [[nodiscard]] static std::string getAssessmentStreamUrl(const std::string& assessmentId);

  [[nodiscard]] platform::Future<ChatSyncBootstrap> getChatSyncBootstrap(std::string sessionId);
  // A 410 answer fails with ChatSyncResetRequiredException.
  [[nodiscard]] platform::Future<ChatSyncChangePage> getChatSyncChanges(std::string sessionId, std::string after);

  [[nodiscard]] platform::Future<Json> executeCommand(std::string sessionId, std::string command,
                                                      std::optional<Json> args = {});
  [[nodiscard]] platform::Future<void> cancelOperation(std::string sessionId);
  [[nodiscard]] platform::Future<Json> executeSlashCommand(std::string sessionId, std::string input);
  [[nodiscard]] platform::Future<std::vector<AgentSlashCommandSpec>> listSlashCommands();
  // Any failure gives an empty list.
  [[nodiscard]] platform::Future<std::vector<std::string>> getSuggestions(std::string sessionId);
  // Any failure, abort or status outside 200-299 gives the empty text.
  [[nodiscard]] platform::Future<std::string> getCompletion(std::string sessionId,
                                                            platform::CancellationToken abortTrigger,
                                                            std::string prefix, std::string suffix);
  // Every failure is ignored.
  [[nodiscard]] platform::Future<void> reportCompletionOutcome(std::string sessionId, CompletionOutcomeReport report);

  // Pages of 200 until the server declares no more; at most 100 pages.
  [[nodiscard]] platform::Future<std::vector<AgentSessionTrigger>> listTriggers(std::string sessionId);
  // The request id is resolved once, so every retry carries the same one.
  [[nodiscard]] platform::Future<AgentSessionTrigger> createTrigger(std::string sessionId,
                                                                    AgentTriggerCreateRequest request);
  [[nodiscard]] platform::Future<AgentSessionTrigger> updateTrigger(std::string sessionId, std::string triggerId,
                                                                    AgentTriggerUpdateRequest request);
  [[nodiscard]] platform::Future<void> deleteTrigger(std::string sessionId, std::string triggerId);
  // False when the server has no such entry (404).
  [[nodiscard]] platform::Future<bool> deleteQueuedMessage(std::string sessionId, std::string queueId);
  [[nodiscard]] platform::Future<void> rewindSession(std::string sessionId, std::string messageId);
  [[nodiscard]] platform::Future<void> answerQuestion(std::string sessionId, std::string answer);
  [[nodiscard]] platform::Future<void> resolvePermission(std::string sessionId, std::string decision,
                                                         std::string permissionId,
                                                         std::optional<std::string> rule = {});
  [[nodiscard]] platform::Future<void> setAutoAnswer(std::string sessionId, bool enabled);
  [[nodiscard]] platform::Future<std::vector<PeerSession>> listSessionsByAssessment(std::string assessmentId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

// Disposed when unwatched; a new HTTP client (another user) gives a new instance.
[[nodiscard]] platform::Future<std::shared_ptr<GoAgentRestService>> loadGoAgentRestService(platform::Ref ref);
extern const platform::FutureProvider<std::shared_ptr<GoAgentRestService>> goAgentRestServiceProvider;

}  // namespace tessarel
