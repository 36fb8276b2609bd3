#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/agent_slash_command_spec.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/go_agent_compaction_records.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_state.h"

namespace tessarel {

// One field of a session key's state, for views that show only it: the controller's state is read through
// `Select`, and the view's watchers are told only when the selected value differs (operator==) from the one it
// holds, so that a state change per streamed token rebuilds only the views whose field changed. Watching one
// creates the key's controller. Main loop only.
template <class T, T (*Select)(const GoAgentSessionState&)>
class GoAgentSessionFieldView final : public platform::Notifier<T> {
 public:
  explicit GoAgentSessionFieldView(std::string sessionKey) : sessionKey_(std::move(sessionKey)) {}

  [[nodiscard]] T build() override {
    const auto controller = goAgentSessionControllerProvider(sessionKey_);
    this->ref().listen(controller, [this](const GoAgentSessionState*, const GoAgentSessionState& next) {
      T selected = Select(next);
      if (!(selected == this->state())) this->setState(std::move(selected));
    });
    return Select(this->ref().read(controller));
  }

 private:
  std::string sessionKey_;
};

namespace session_fields {

[[nodiscard]] inline bool isConnected(const GoAgentSessionState& state) { return state.isConnected; }
[[nodiscard]] inline bool isProcessing(const GoAgentSessionState& state) { return state.isProcessing(); }
[[nodiscard]] inline std::optional<std::string> sessionId(const GoAgentSessionState& state) {
  return state.session ? std::optional<std::string>(state.session->sessionId) : std::nullopt;
}
[[nodiscard]] inline AgentStatus agentStatus(const GoAgentSessionState& state) { return state.agentStatus; }
[[nodiscard]] inline std::shared_ptr<const PendingQuestion> pendingQuestion(const GoAgentSessionState& state) {
  return state.pendingQuestion;
}
[[nodiscard]] inline SharedList<ChatMessage> messages(const GoAgentSessionState& state) { return state.messages; }
[[nodiscard]] inline SharedText streamingMessage(const GoAgentSessionState& state) { return state.streamingMessage; }
[[nodiscard]] inline SharedList<QueuedMessageData> queuedMessages(const GoAgentSessionState& state) {
  return state.queuedMessages;
}
[[nodiscard]] inline std::shared_ptr<const GoAgentGoalSummary> goal(const GoAgentSessionState& state) {
  return state.goal;
}
[[nodiscard]] inline SharedList<std::string> suggestions(const GoAgentSessionState& state) { return state.suggestions; }

}  // namespace session_fields

template <class T, T (*Select)(const GoAgentSessionState&)>
using GoAgentSessionFieldFamily = platform::NotifierProviderFamily<GoAgentSessionFieldView<T, Select>, std::string>;

// The read views of one session key; each is disposed when no view watches it.
inline const auto goAgentIsConnectedProvider =
    GoAgentSessionFieldFamily<bool, session_fields::isConnected>("goAgentIsConnectedProvider");
// The state's isProcessing: the server runs the session.
inline const auto goAgentIsProcessingProvider =
    GoAgentSessionFieldFamily<bool, session_fields::isProcessing>("goAgentIsProcessingProvider");
// None while there is no session.
inline const auto goAgentSessionIdProvider =
    GoAgentSessionFieldFamily<std::optional<std::string>, session_fields::sessionId>("goAgentSessionIdProvider");
inline const auto goAgentStatusProvider =
    GoAgentSessionFieldFamily<AgentStatus, session_fields::agentStatus>("goAgentStatusProvider");
inline const auto goAgentPendingQuestionProvider =
    GoAgentSessionFieldFamily<std::shared_ptr<const PendingQuestion>, session_fields::pendingQuestion>(
        "goAgentPendingQuestionProvider");
inline const auto goAgentMessagesProvider =
    GoAgentSessionFieldFamily<SharedList<ChatMessage>, session_fields::messages>("goAgentMessagesProvider");
inline const auto goAgentStreamingMessageProvider =
    GoAgentSessionFieldFamily<SharedText, session_fields::streamingMessage>("goAgentStreamingMessageProvider");
inline const auto goAgentQueuedMessagesProvider =
    GoAgentSessionFieldFamily<SharedList<QueuedMessageData>, session_fields::queuedMessages>(
        "goAgentQueuedMessagesProvider");
inline const auto goAgentGoalProvider =
    GoAgentSessionFieldFamily<std::shared_ptr<const GoAgentGoalSummary>, session_fields::goal>("goAgentGoalProvider");

// Whether to offer compaction: the input tokens of the last model call exceed half the compaction threshold, which
// is known (1 or more).
[[nodiscard]] GoAgentCompactionMetrics compactionMetricsOf(const GoAgentSessionState& state);
// A new value on every state change.
inline const auto goAgentCompactionMetricsProvider = platform::ProviderFamily<GoAgentCompactionMetrics, std::string>(
    "goAgentCompactionMetricsProvider", [](platform::Ref& ref, const std::string& sessionKey) {
      return compactionMetricsOf(ref.watch(goAgentSessionControllerProvider(sessionKey)));
    });

// The follow-up prompts after a turn: none while the agent is not idle; the state's own list when it has one;
// else, for a session, the server's; any failure gives none. Fetched afresh each time the agent's status changes.
[[nodiscard]] platform::Future<std::vector<std::string>> loadGoAgentSuggestions(platform::Ref ref,
                                                                                std::string sessionKey);
inline const auto goAgentSuggestionsProvider = platform::FutureProviderFamily<std::vector<std::string>, std::string>(
    "goAgentSuggestionsProvider",
    [](platform::Ref& ref, const std::string& sessionKey) { return loadGoAgentSuggestions(ref, sessionKey); });

// The server's slash commands.
[[nodiscard]] platform::Future<std::vector<AgentSlashCommandSpec>> loadGoAgentSlashCommands(platform::Ref ref);
inline const auto goAgentSlashCommandsProvider =
    platform::FutureProvider<std::vector<AgentSlashCommandSpec>>(
        "goAgentSlashCommandsProvider", [](platform::Ref& ref) { return loadGoAgentSlashCommands(ref); })
        .autoDispose();

// Which page of a session's stored transcript to load; equal requests share one page.
struct GoAgentMessageHistoryRequest {
  friend bool operator==(const GoAgentMessageHistoryRequest&, const GoAgentMessageHistoryRequest&) = default;

  std::optional<std::string> anchorMessageId;
  std::optional<std::int64_t> page;
  std::int64_t pageSize = 0;
  AgentMessageHistoryRole role = AgentMessageHistoryRole::dialogue;
  std::string sessionId;
};

}  // namespace tessarel

template <>
struct std::hash<tessarel::GoAgentMessageHistoryRequest> {
  [[nodiscard]] std::size_t operator()(const tessarel::GoAgentMessageHistoryRequest& request) const;
};

namespace tessarel {

// "GoAgentMessageHistoryRequest(sessionId: s1, anchorMessageId: m1, page: 2, pageSize: 20, role: ...)".
[[nodiscard]] std::string toString(const GoAgentMessageHistoryRequest& request);

[[nodiscard]] platform::Future<AgentMessageHistoryPage> loadGoAgentMessageHistory(platform::Ref ref,
                                                                                  GoAgentMessageHistoryRequest request);
// One page of a session's stored transcript; a failure is the provider's error, and invalidating the same request
// retries it. The family has no name of its own.
inline const auto goAgentMessageHistoryProvider =
    platform::FutureProviderFamily<AgentMessageHistoryPage, GoAgentMessageHistoryRequest>(
        "", [](platform::Ref& ref, const GoAgentMessageHistoryRequest& request) {
          return loadGoAgentMessageHistory(ref, request);
        });

}  // namespace tessarel
