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

// The fields of the read views: their value types and selectors.
#define TESSAREL_GO_AGENT_SESSION_FIELDS(FIELD)                  \
  FIELD(bool, isConnected)                                       \
  FIELD(bool, isProcessing)                                      \
  FIELD(std::optional<std::string>, sessionId)                   \
  FIELD(AgentStatus, agentStatus)                                \
  FIELD(std::shared_ptr<const PendingQuestion>, pendingQuestion) \
  FIELD(SharedList<ChatMessage>, messages)                       \
  FIELD(SharedText, streamingMessage)                            \
  FIELD(SharedList<QueuedMessageData>, queuedMessages)           \
  FIELD(std::shared_ptr<const GoAgentGoalSummary>, goal)

// The classes behind the members of the families of this file are compiled once, in go_agent_session_providers.cpp
// (where LINKAGE is empty), rather than in every file that reads a member (extern).
#define TESSAREL_GO_AGENT_NOTIFIER_CLASSES(LINKAGE, N, Element, P, Arg)            \
  LINKAGE template class N;                                                        \
  LINKAGE template class platform::Element<N>;                                     \
  LINKAGE template class platform::NotifierProviderFrame<platform::Element<N>, P>; \
  LINKAGE template class platform::ProviderFamilyOf<P, Arg>;
#define TESSAREL_GO_AGENT_FIELD_CLASSES(LINKAGE, T, field)                                             \
  LINKAGE template class GoAgentSessionFieldView<T, session_fields::field>;                            \
  LINKAGE template class platform::NotifierElement<GoAgentSessionFieldView<T, session_fields::field>>; \
  LINKAGE template class platform::NotifierProviderFrame<                                              \
      platform::NotifierElement<GoAgentSessionFieldView<T, session_fields::field>>,                    \
      platform::NotifierProvider<GoAgentSessionFieldView<T, session_fields::field>>>;                  \
  LINKAGE template class platform::ProviderFamilyOf<                                                   \
      platform::NotifierProvider<GoAgentSessionFieldView<T, session_fields::field>>, std::string>;
#define TESSAREL_GO_AGENT_FIELD_CLASSES_EXTERN(T, field) TESSAREL_GO_AGENT_FIELD_CLASSES(extern, T, field)
TESSAREL_GO_AGENT_SESSION_FIELDS(TESSAREL_GO_AGENT_FIELD_CLASSES_EXTERN)

// The read views of one session key; each is disposed when no view watches it.
extern const GoAgentSessionFieldFamily<bool, session_fields::isConnected> goAgentIsConnectedProvider;
// The state's isProcessing: the server runs the session.
extern const GoAgentSessionFieldFamily<bool, session_fields::isProcessing> goAgentIsProcessingProvider;
// None while there is no session.
extern const GoAgentSessionFieldFamily<std::optional<std::string>, session_fields::sessionId> goAgentSessionIdProvider;
extern const GoAgentSessionFieldFamily<AgentStatus, session_fields::agentStatus> goAgentStatusProvider;
extern const GoAgentSessionFieldFamily<std::shared_ptr<const PendingQuestion>, session_fields::pendingQuestion>
    goAgentPendingQuestionProvider;
extern const GoAgentSessionFieldFamily<SharedList<ChatMessage>, session_fields::messages> goAgentMessagesProvider;
extern const GoAgentSessionFieldFamily<SharedText, session_fields::streamingMessage> goAgentStreamingMessageProvider;
extern const GoAgentSessionFieldFamily<SharedList<QueuedMessageData>, session_fields::queuedMessages>
    goAgentQueuedMessagesProvider;
extern const GoAgentSessionFieldFamily<std::shared_ptr<const GoAgentGoalSummary>, session_fields::goal>
    goAgentGoalProvider;

// Whether to offer compaction: the input tokens of the last model call exceed half the compaction threshold, which
// is known (1 or more).
[[nodiscard]] GoAgentCompactionMetrics compactionMetricsOf(const GoAgentSessionState& state);
TESSAREL_GO_AGENT_NOTIFIER_CLASSES(extern, platform::ComputedNotifier<GoAgentCompactionMetrics>, NotifierElement,
                                   platform::Provider<GoAgentCompactionMetrics>, std::string)
// A new value on every state change.
extern const platform::ProviderFamily<GoAgentCompactionMetrics, std::string> goAgentCompactionMetricsProvider;

// The follow-up prompts after a turn: none while the agent is not idle; the state's own list when it has one;
// else, for a session, the server's; any failure gives none. Fetched afresh each time the agent's status changes.
[[nodiscard]] platform::Future<std::vector<std::string>> loadGoAgentSuggestions(platform::Ref ref,
                                                                                std::string sessionKey);
TESSAREL_GO_AGENT_NOTIFIER_CLASSES(extern, platform::FutureNotifier<std::vector<std::string>>, AsyncNotifierElement,
                                   platform::FutureProvider<std::vector<std::string>>, std::string)
extern const platform::FutureProviderFamily<std::vector<std::string>, std::string> goAgentSuggestionsProvider;

// The server's slash commands.
[[nodiscard]] platform::Future<std::vector<AgentSlashCommandSpec>> loadGoAgentSlashCommands(platform::Ref ref);
extern template class platform::FutureNotifier<std::vector<AgentSlashCommandSpec>>;
extern template class platform::AsyncNotifierElement<platform::FutureNotifier<std::vector<AgentSlashCommandSpec>>>;
extern template class platform::NotifierProviderFrame<
    platform::AsyncNotifierElement<platform::FutureNotifier<std::vector<AgentSlashCommandSpec>>>,
    platform::FutureProvider<std::vector<AgentSlashCommandSpec>>>;
extern const platform::FutureProvider<std::vector<AgentSlashCommandSpec>> goAgentSlashCommandsProvider;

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
TESSAREL_GO_AGENT_NOTIFIER_CLASSES(extern, platform::FutureNotifier<AgentMessageHistoryPage>, AsyncNotifierElement,
                                   platform::FutureProvider<AgentMessageHistoryPage>, GoAgentMessageHistoryRequest)
// One page of a session's stored transcript; a failure is the provider's error, and invalidating the same request
// retries it. The family has no name of its own.
extern const platform::FutureProviderFamily<AgentMessageHistoryPage, GoAgentMessageHistoryRequest>
    goAgentMessageHistoryProvider;

}  // namespace tessarel
