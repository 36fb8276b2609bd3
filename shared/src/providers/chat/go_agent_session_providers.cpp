/*
 * Defines the providers through which views read one agent session, and the loaders behind them.
 * The field families and the compaction metrics derive from the session controller's state, while
 * suggestions, slash commands and message history are coroutines that await the REST service
 * provider and then make one request. Suggestions combine both: they watch the status, the state's
 * own list and the session id before asking the server. The explicit instantiations at the top
 * pair with the header's extern declarations.
 */
#include "shared/src/providers/chat/go_agent_session_providers.h"

#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/services/chat/go_agent_rest_service.h"

namespace tessarel {

// The empty first argument drops `extern`, so the header's field list expands here into the
// definitions its extern declarations promise. A field added to that list gets both halves;
// without this expansion, files that use the extern templates would have nothing to link against.
#define TESSAREL_GO_AGENT_FIELD_CLASSES_HERE(T, field) TESSAREL_GO_AGENT_FIELD_CLASSES(, T, field)
TESSAREL_GO_AGENT_SESSION_FIELDS(TESSAREL_GO_AGENT_FIELD_CLASSES_HERE)
TESSAREL_GO_AGENT_NOTIFIER_CLASSES(, platform::ComputedNotifier<GoAgentCompactionMetrics>, NotifierElement,
                                   platform::Provider<GoAgentCompactionMetrics>, std::string)
TESSAREL_GO_AGENT_NOTIFIER_CLASSES(, platform::FutureNotifier<std::vector<std::string>>, AsyncNotifierElement,
                                   platform::FutureProvider<std::vector<std::string>>, std::string)
template class platform::FutureNotifier<std::vector<AgentSlashCommandSpec>>;
template class platform::AsyncNotifierElement<platform::FutureNotifier<std::vector<AgentSlashCommandSpec>>>;
// Written out rather than made by the macro, because the slash commands take no argument and so
// have no ProviderFamilyOf to instantiate.
template class platform::NotifierProviderFrame<
    platform::AsyncNotifierElement<platform::FutureNotifier<std::vector<AgentSlashCommandSpec>>>,
    platform::FutureProvider<std::vector<AgentSlashCommandSpec>>>;
TESSAREL_GO_AGENT_NOTIFIER_CLASSES(, platform::FutureNotifier<AgentMessageHistoryPage>, AsyncNotifierElement,
                                   platform::FutureProvider<AgentMessageHistoryPage>, GoAgentMessageHistoryRequest)

const GoAgentSessionFieldFamily<bool, session_fields::isConnected> goAgentIsConnectedProvider(
    "goAgentIsConnectedProvider");
const GoAgentSessionFieldFamily<bool, session_fields::isProcessing> goAgentIsProcessingProvider(
    "goAgentIsProcessingProvider");
const GoAgentSessionFieldFamily<std::optional<std::string>, session_fields::sessionId> goAgentSessionIdProvider(
    "goAgentSessionIdProvider");
const GoAgentSessionFieldFamily<AgentStatus, session_fields::agentStatus> goAgentStatusProvider(
    "goAgentStatusProvider");
// The view compares values with ==, which for a shared_ptr compares addresses. A state change that
// keeps the same pointer tells no watcher, but an equal question in a new object does. The goal
// view behaves the same way.
const GoAgentSessionFieldFamily<std::shared_ptr<const PendingQuestion>, session_fields::pendingQuestion>
    goAgentPendingQuestionProvider("goAgentPendingQuestionProvider");
const GoAgentSessionFieldFamily<SharedList<ChatMessage>, session_fields::messages> goAgentMessagesProvider(
    "goAgentMessagesProvider");
const GoAgentSessionFieldFamily<SharedText, session_fields::streamingMessage> goAgentStreamingMessageProvider(
    "goAgentStreamingMessageProvider");
const GoAgentSessionFieldFamily<SharedList<QueuedMessageData>, session_fields::queuedMessages>
    goAgentQueuedMessagesProvider("goAgentQueuedMessagesProvider");
const GoAgentSessionFieldFamily<std::shared_ptr<const GoAgentGoalSummary>, session_fields::goal> goAgentGoalProvider(
    "goAgentGoalProvider");

const platform::ProviderFamily<GoAgentCompactionMetrics, std::string> goAgentCompactionMetricsProvider(
    "goAgentCompactionMetricsProvider", [](platform::Ref& ref, const std::string& sessionKey) {
      // Watches the controller's whole state, not a field view, so this reruns even when neither
      // token count changed.
      return compactionMetricsOf(ref.watch(goAgentSessionControllerProvider(sessionKey)));
    });

const platform::FutureProviderFamily<std::vector<std::string>, std::string> goAgentSuggestionsProvider(
    "goAgentSuggestionsProvider",
    [](platform::Ref& ref, const std::string& sessionKey) { return loadGoAgentSuggestions(ref, sessionKey); });

const platform::FutureProvider<std::vector<AgentSlashCommandSpec>> goAgentSlashCommandsProvider =
    platform::FutureProvider<std::vector<AgentSlashCommandSpec>>(
        "goAgentSlashCommandsProvider", [](platform::Ref& ref) { return loadGoAgentSlashCommands(ref); })
        .autoDispose();

const platform::FutureProviderFamily<AgentMessageHistoryPage, GoAgentMessageHistoryRequest>
    goAgentMessageHistoryProvider("", [](platform::Ref& ref, const GoAgentMessageHistoryRequest& request) {
      return loadGoAgentMessageHistory(ref, request);
    });

namespace {

// The state's own suggestions, watched by the suggestions so that they do not reload on every state change.
const auto stateSuggestionsProvider =
    GoAgentSessionFieldFamily<SharedList<std::string>, session_fields::suggestions>("goAgentStateSuggestionsProvider");

}  // namespace

GoAgentCompactionMetrics compactionMetricsOf(const GoAgentSessionState& state) {
  // Without this guard a threshold of 0 would suggest compaction as soon as any input token was
  // counted.
  if (state.compactionThresholdTokens < 1) return {};
  // The comparison is strict and done in double so that an odd threshold is not rounded: with a
  // threshold of 5 the limit is 2.5, so 2 tokens do not suggest and 3 do. Exactly half, such as 50
  // of 100, does not suggest either.
  return {.compactionSuggested =
              static_cast<double>(state.llmInputTokens) > static_cast<double>(state.compactionThresholdTokens) / 2.0};
}

// The parameters are taken by value because the coroutine can outlive the references its
// provider's lambda received. The checks run from cheapest to dearest, and the server is asked
// only when the agent is idle, the state lists nothing and a session exists.
platform::Future<std::vector<std::string>> loadGoAgentSuggestions(platform::Ref ref, std::string sessionKey) {
  if (ref.watch(goAgentStatusProvider(sessionKey)) != AgentStatus::idle) co_return std::vector<std::string>();
  const SharedList<std::string>& listed = ref.watch(stateSuggestionsProvider(sessionKey));
  if (!listed.empty()) co_return listed.items();
  const std::optional<std::string> sessionId = ref.watch(goAgentSessionIdProvider(sessionKey));
  if (!sessionId) co_return std::vector<std::string>();
  // Loading the service and asking it are wrapped in one inner coroutine, so a failure of either
  // ends up in `attempt`. The lambda captures nothing: the closure dies at the end of this
  // statement, whereas parameters live in the coroutine's frame across its suspensions.
  platform::Future<std::vector<std::string>> attempt =
      [](platform::Ref ref, std::optional<std::string> sessionId) -> platform::Future<std::vector<std::string>> {
    platform::Future<std::shared_ptr<GoAgentRestService>> loading = ref.watchFuture(goAgentRestServiceProvider);
    const std::shared_ptr<GoAgentRestService> rest = co_await loading;
    platform::Future<std::vector<std::string>> asking = rest->getSuggestions(*sessionId);
    co_return co_await asking;
  }(std::move(ref), std::move(sessionId));
  // Waits for the attempt without throwing; a null result means success. Cancellation is requested
  // as a returned failure too, so that it can be told apart below.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A disposed provider's load ends as cancelled; any other failure is no suggestions.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  co_return std::vector<std::string>();
}

// Unlike the suggestions, nothing is caught here: a failed service load or listing reaches the
// caller through the returned future.
platform::Future<std::vector<AgentSlashCommandSpec>> loadGoAgentSlashCommands(platform::Ref ref) {
  platform::Future<std::shared_ptr<GoAgentRestService>> loading = ref.watchFuture(goAgentRestServiceProvider);
  const std::shared_ptr<GoAgentRestService> rest = co_await loading;
  platform::Future<std::vector<AgentSlashCommandSpec>> listing = rest->listSlashCommands();
  co_return co_await listing;
}

// `request` is a copy because its fields are read only after the first suspension.
platform::Future<AgentMessageHistoryPage> loadGoAgentMessageHistory(platform::Ref ref,
                                                                    GoAgentMessageHistoryRequest request) {
  platform::Future<std::shared_ptr<GoAgentRestService>> loading = ref.watchFuture(goAgentRestServiceProvider);
  const std::shared_ptr<GoAgentRestService> rest = co_await loading;
  platform::Future<AgentMessageHistoryPage> reading = rest->getMessageHistoryPage(
      request.sessionId, request.anchorMessageId, request.page, request.pageSize, request.role);
  co_return co_await reading;
}

std::string toString(const GoAgentMessageHistoryRequest& request) {
  return "GoAgentMessageHistoryRequest(sessionId: " + request.sessionId +
         ", anchorMessageId: " + request.anchorMessageId.value_or("null") +
         ", page: " + (request.page ? std::to_string(*request.page) : "null") +
         ", pageSize: " + std::to_string(request.pageSize) + ", role: " + toString(request.role) + ")";
}

}  // namespace tessarel

// Covers the same five fields as operator==, so equal requests hash alike and find the same family
// member. A field added to the struct should be mixed in here as well, or requests differing only
// in it will collide.
std::size_t std::hash<tessarel::GoAgentMessageHistoryRequest>::operator()(
    const tessarel::GoAgentMessageHistoryRequest& request) const {
  std::size_t seed = std::hash<std::string>()(request.sessionId);
  // The shifts of the running seed make the result depend on the order of the calls, so equal
  // values in different fields do not simply cancel out.
  const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  mix(std::hash<std::string>()(request.anchorMessageId.value_or("")));
  mix(request.anchorMessageId.has_value());
  mix(std::hash<std::int64_t>()(request.page.value_or(-1)));
  // Presence is mixed separately from the value: no page and page -1 both mix the hash of -1
  // above, then differ here by 0 against 1.
  mix(request.page.has_value());
  mix(std::hash<std::int64_t>()(request.pageSize));
  mix(static_cast<std::size_t>(request.role));
  return seed;
}
