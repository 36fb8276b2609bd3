#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/single_flight_poll.h"
#include "platform/async/stream.h"
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/chat_message_mixin.h"
#include "shared/src/models/chat/chat_sync_records.h"
#include "shared/src/models/chat/go_agent_compaction_records.h"
#include "shared/src/providers/chat/go_agent_session_state.h"
#include "shared/src/providers/chat/outgoing_message_options.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/services/chat/go_agent_event.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

// Owns one agent conversation, the one of its session key: it creates (or reuses) the server session from the
// key's chat adapter, holds the session's event stream open through its own stream client, follows the phase of
// the connection, polls for a worker while none is attached and the adapter's fingerprint while the agent runs,
// and is the only writer of the key's GoAgentSessionState. It asks the adapter registry for the key's adapter each
// time it needs one and never keeps it.
//
// Main loop only. One per key for the life of the container (goAgentSessionControllerProvider). Its work belongs
// to its lifetime: disposal (and every new server session) runs the cleanup, which stops its timers and listeners
// and disconnects its stream client; a request still on its way then completes into nothing, as every step checks
// after each await that the controller is still mounted and on the same session generation. The polls are single
// flight: a tick that finds the previous pass running is skipped.
class GoAgentSessionController : public platform::Notifier<GoAgentSessionState>,
                                 public ChatMessageMixin,
                                 public std::enable_shared_from_this<GoAgentSessionController> {
 public:
  static constexpr std::chrono::milliseconds kWorkerPollInterval = std::chrono::seconds(3);
  // Empty worker polls in a row after which the poll stops.
  static constexpr int kWorkerPollLimit = 5;
  static constexpr std::chrono::milliseconds kFingerprintPollInterval = std::chrono::seconds(20);
  static constexpr std::chrono::milliseconds kCancelSuppressionWindow = std::chrono::seconds(5);

  explicit GoAgentSessionController(std::string sessionKey);
  ~GoAgentSessionController() override;

  // A fresh default state; the cleanup runs when the provider disposes the controller. Touches no network.
  [[nodiscard]] GoAgentSessionState build() override;

  [[nodiscard]] const std::string& sessionKey() const { return sessionKey_; }

  // Creates the server session from the adapter's parameters and opens its stream, or, with a session already,
  // reconnects it when it is down. Safe to call repeatedly: a call while a session is being created waits for that
  // one. Fails with StateError when no adapter is registered for the key (changing nothing), and with the failure
  // of the creation (also stored as the state's error); without a signed-in user it ends silently.
  [[nodiscard]] platform::Future<void> initSession();
  // Opens the stream again after disconnect(). StateError "No session to reconnect to." without a session.
  [[nodiscard]] platform::Future<void> reconnect();
  // Stops the stream at the user's wish: nothing reconnects it until reconnect(), initSession() or a send.
  void disconnect();

  // Clients on the signed-in user's HTTP client; AuthRequiredException without one.
  [[nodiscard]] platform::Future<std::shared_ptr<GoAgentRestService>> createRestService();
  [[nodiscard]] platform::Future<std::shared_ptr<GoAgentSseService>> createSseService();

  // The session's commands (go_agent_session_controller_commands.cpp). Each works on the state that is current when
  // it reads it, and each reports a failure in the one way fixed for it: a guard that fails before any request
  // throws StateError at once and changes nothing, the others set the state's error, pass the failure on, or both.
  // A reply that comes after the session was replaced changes nothing.

  // Sends the text with its attachments, image URLs, subtype and metadata (the adapter's when none is given) and a
  // fresh request id; completes when the server accepted it and, under durable chat sync, the sync reached the
  // reply's cursor. StateError "Session not ready. Call initSession first." without a session;
  // AgentTransportUnavailableException when the stream is still down after one reconnect; StateError "Session
  // connected, but no worker is available yet." when no worker came after one refresh. A failed request is shown
  // as a system message (the formatted text) and in error, and passed on.
  [[nodiscard]] platform::Future<void> sendMessage(std::string text, OutgoingMessageOptions options = {});
  // The message sendMessage would send, for a delivery that the server sends later.
  [[nodiscard]] AgentTriggerMessage buildOutgoingMessage(const std::string& text,
                                                         const OutgoingMessageOptions& options = {});
  // Clears the server's conversation (a failure only logged), then the local transcript.
  [[nodiscard]] platform::Future<void> clearSession();
  // The server's reply; a successful "/clear" or "/reset" clears the local transcript, and the state is read
  // afresh whatever the reply said. StateError "No active chat session." without a session.
  [[nodiscard]] platform::Future<Json> executeSlashCommand(std::string input);
  // Never fails: a failure is the result (and the state's error).
  [[nodiscard]] platform::Future<GoAgentCompactionResult> compactSession();
  // Removes the queued message at the server (gone already counts as removed), then locally.
  [[nodiscard]] platform::Future<void> removeQueuedMessage(std::string queueId);
  // Stops the running turn: the idle look at once, and a running status from the server reads idle for 5 seconds.
  // A failure is the state's error.
  [[nodiscard]] platform::Future<void> cancelAgent();
  // StateError "No active chat session." without a session.
  [[nodiscard]] platform::Future<void> rewindSession(std::string messageId);
  // StateError "No pending question to answer." without a question on a connected session; the question is
  // cleared before the request and stays so.
  [[nodiscard]] platform::Future<void> answerQuestion(std::string answer);
  // "Approve", "Deny" and "Always allow" (which sends `rule`); any other label denies. StateError "Session not
  // ready to resolve permission." without a connected session.
  [[nodiscard]] platform::Future<void> resolvePermission(std::string optionLabel, std::string permissionId,
                                                         std::optional<std::string> rule);
  // Flips auto-answer at once; a failure flips it back.
  [[nodiscard]] platform::Future<void> toggleAutoAnswer();
  // A failure is the state's error; the goal itself comes with the server's next state.
  [[nodiscard]] platform::Future<void> pauseGoal();
  [[nodiscard]] platform::Future<void> resumeGoal();
  [[nodiscard]] platform::Future<void> clearGoal();

  // The steps that the session's commands and its stream handling take.

  // One connect attempt at a time: a call while one runs joins it.
  [[nodiscard]] platform::Future<void> connectSse();
  // Reconnects a session whose stream is down; a failure leaves the phase disconnected and is not passed on.
  [[nodiscard]] platform::Future<void> reconnectSseIfNeeded();
  // One worker poll; joins the pass under way.
  [[nodiscard]] platform::Future<void> refreshWorkerStatus();
  // Starts the 20-second fingerprint poll when the adapter has a probe and none runs.
  void startFingerprintPoll();
  // Probes the adapter's fingerprint once, only while the agent runs unless forced. Never fails. A forced pass
  // waits for one under way and then probes anew; an unforced call joins it.
  [[nodiscard]] platform::Future<void> pollFingerprint(bool force = false);
  void pollFingerprintOnceAfterIdle();
  // The cancel-suppression window: after a cancel, a running status from the server reads idle for 5 seconds.
  void suppressRunningAfterCancel();
  void clearCancelSuppression();
  // The status to publish for one from the server; the first one that is not running, or any after the window,
  // ends the window.
  [[nodiscard]] SessionRuntimeStatus gateRuntimeStatus(SessionRuntimeStatus status);
  // The same subagents, each with runtime status unknown.
  [[nodiscard]] static std::map<std::string, SubagentRuntimeState> markSubagentRuntimeStatusesUnknown(
      const std::map<std::string, SubagentRuntimeState>& states);
  // The phase for a status of the stream; starts or stops the worker poll as the status asks.
  [[nodiscard]] GoAgentSessionPhase phaseForConnectionStatus(SseConnectionStatus status);
  // The phase for a worker flag while the stream's state is as it is.
  [[nodiscard]] GoAgentSessionPhase phaseForCurrentTransport(bool workerConnected);

 protected:
  [[nodiscard]] std::vector<ChatMessage> currentMessages() const override;
  void updateMessages(std::vector<ChatMessage> messages) override;

 private:
  using Self = std::shared_ptr<GoAgentSessionController>;
  // The commands' steps, in go_agent_session_controller_commands.cpp.
  friend class GoAgentSessionCommands;

  [[nodiscard]] static platform::Future<void> runInitSession(Self self);
  [[nodiscard]] static platform::Future<void> createNewSession(Self self, ChatSessionParams params);
  [[nodiscard]] static platform::Future<void> runCreation(Self self, ChatSessionParams params,
                                                          std::uint64_t generation);
  [[nodiscard]] static platform::Future<void> resumeSession(Self self);
  [[nodiscard]] static platform::Future<void> createServices(Self self);
  [[nodiscard]] static platform::Future<void> performConnectSse(Self self);
  [[nodiscard]] static platform::Future<void> openStream(Self self, std::uint64_t generation);
  [[nodiscard]] static platform::Future<void> recreateSession(Self self, std::uint64_t generation);
  [[nodiscard]] static platform::Future<void> runReconnect(Self self);
  [[nodiscard]] static platform::Future<void> runWorkerPoll(Self self);
  [[nodiscard]] static platform::Future<void> runFingerprintPoll(Self self, bool force, platform::Future<void> before);

  // The key's newest adapter, or null (also once disposed).
  [[nodiscard]] std::shared_ptr<const ChatDomainAdapter> adapter();
  // Still mounted and on the session `generation`.
  [[nodiscard]] bool isCurrent(std::uint64_t generation) const { return mounted() && generation_ == generation; }
  // Publishes a copy of the state with `changes`; nothing once disposed.
  void update(GoAgentSessionStateChanges changes);

  void subscribeToSseService();
  void handleConnectionStatus(SseConnectionStatus status);
  void syncConnectionStateFromTransport();
  void startWorkerStatusPoll();
  void stopWorkerStatusPoll();
  void stopFingerprintPoll();
  void cleanup();
  [[nodiscard]] std::string currentSessionId() const { return state().session ? state().session->sessionId : ""; }

  // The stream's events, one at a time as they arrive (go_agent_session_controller_events.cpp). An event that
  // cannot be applied is logged and changes nothing.
  void handleEvent(const GoAgentEvent& event);
  void applyEvent(const GoAgentEvent& event);
  void handleConnectedEvent(const GoAgentEvent& event);
  // Folds a streamed delta that starts at byte `offset` of the server's text into streamingMessage; a hole or a
  // cut character invalidates the fold and reads the state afresh.
  void foldStreamingDelta(std::string_view text, std::optional<std::int64_t> offset);
  void handleToolResult(const Json& result);
  // What a cleared chat empties: the conversation, with its to-dos, task board and plan; what belongs to the
  // session (goal, queue, suggestions, tool servers, runtime) stays.
  [[nodiscard]] static GoAgentSessionStateChanges chatClearChanges();
  void handleQuestionEnded(const GoAgentEvent& event, bool answered);
  void handleStatusChanged(const std::optional<std::string>& text);
  void handleChatChanged(const Json& payload);
  // Drops the queued message with the id; also after the server removed it at the user's wish.
  void handleMessageRemoved(const std::string& queueId);

  // The server's projections of the state (go_agent_session_controller_projections.cpp).
  void noteTypedSnapshot(bool transcript);
  void scheduleLegacyBootstrapFallback();
  void applyTypedSnapshot(const GoAgentEvent& event);
  void applyStateDiff(const Json& diff, const BigInteger& version);
  void applyRuntimeSnapshot(const Json& snapshot);
  void applyTranscriptSnapshot(const Json& snapshot);
  // Starts fetchAndApplyState as the controller's own work.
  void startStateFetch(bool force, std::optional<BigInteger> serverVersion = std::nullopt);
  // Reads the server's state of the session and applies it unless it is older than what is shown; unforced, only
  // when `serverVersion` is newer. Never fails: a failure is logged and changes nothing.
  [[nodiscard]] static platform::Future<void> fetchAndApplyState(
      Self self, bool force, std::optional<BigInteger> serverVersion = std::nullopt);
  [[nodiscard]] static platform::Future<void> refetchTranscript(Self self);

  // Durable chat sync (go_agent_session_controller_durable_sync.cpp). Each result that returns after a cleanup, a
  // newer bootstrap or a change of session is dropped.
  // Loads the durable transcript and cursor; whether durable chat sync is in use for the session. Never fails.
  [[nodiscard]] static platform::Future<bool> bootstrapDurableChat(Self self);
  // Catches up to the cursor's revision: one catch-up loop at a time, whose target a later request raises.
  // Completes when the loop ends; never fails.
  [[nodiscard]] platform::Future<void> requestDurableChatSync(std::string cursor);
  [[nodiscard]] static platform::Future<void> runDurableChatSync(Self self);
  // Takes the pending messages of the server's state; false when it has none or the read failed.
  [[nodiscard]] static platform::Future<bool> refreshPendingMessages(Self self);

  std::string sessionKey_;
  platform::CancellationScope lifetime_;

  std::shared_ptr<GoAgentRestService> rest_;
  std::shared_ptr<GoAgentSseService> sse_;
  platform::Subscription eventSubscription_;
  platform::Subscription statusSubscription_;
  std::shared_ptr<GoAgentSseService> subscribedSse_;

  // Questions answered here or on the stream; a projection never brings one back. Never emptied.
  std::unordered_set<std::string> answeredQuestionIds_;
  // A full state read that a transcript suffix asked for is under way.
  bool transcriptRefetchInFlight_ = false;
  // Bookkeeping of the stream's events and of durable chat sync; reset by every cleanup.
  std::int64_t lastEventSequence_ = 0;
  bool typedSnapshotSeen_ = false;
  bool transcriptSeeded_ = false;
  platform::Timer legacyBootstrapTimer_;
  bool durableChatActive_ = false;
  std::optional<std::string> durableEventCursor_;
  // Each cleanup starts a new generation; work of an older one comes to nothing.
  std::uint64_t generation_ = 0;
  std::uint64_t bootstrapSequence_ = 0;
  ChatSyncRevisions appliedRevisions_;
  std::int64_t targetRevision_ = 0;
  platform::Future<void> syncRun_;

  std::optional<platform::Clock::TimePoint> cancelSuppressedUntil_;

  platform::SingleFlightPoll fingerprintPoll_;
  std::optional<Json> lastFingerprint_;
  platform::Future<void> fingerprintPass_;
  // Each stop of the fingerprint poll starts a new one; a pass of an older one records nothing.
  std::uint64_t fingerprintEpoch_ = 0;

  platform::SingleFlightPoll workerStatusPoll_;
  int workerPollCount_ = 0;
  platform::Future<void> workerPass_;

  std::optional<platform::Completer<void>> initCompleter_;
  platform::Future<void> connectFuture_;
  bool userDisconnected_ = false;
};

// "goAgentSessionControllerProvider(<key>)"; one per key for the life of the container.
extern const platform::NotifierProviderFamily<GoAgentSessionController, std::string> goAgentSessionControllerProvider;

}  // namespace tessarel
