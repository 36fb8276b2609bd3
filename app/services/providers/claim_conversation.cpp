/*
 * Fetches the chat messages of an agent session tied to one event and turns them into the app's
 * message type. loadClaimConversation does the requests and reports failure or cancellation as
 * nullopt; the provider family wraps it, ties cancellation to its own disposal and flattens
 * nullopt to an empty list. Callers that must tell "nothing to show" from "could not load"
 * therefore need the function, not the provider.
 */
#include "app/services/providers/claim_conversation.h"

#include <exception>
#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/chat_message.h"
#include "shared/src/services/chat/go_agent_rest_service.h"

namespace tessarel {

platform::Future<std::optional<std::vector<ChatMessage>>> loadClaimConversation(platform::Ref ref, std::string eventId,
                                                                                platform::CancellationToken cancelled) {
  platform::Future<std::optional<std::vector<ChatMessage>>> attempt =
      [](platform::Ref ref, std::string eventId,
         platform::CancellationToken cancelled) -> platform::Future<std::optional<std::vector<ChatMessage>>> {
    auto serviceLoad = ref.container().future(goAgentRestServiceProvider);
    const std::shared_ptr<GoAgentRestService> service = co_await serviceLoad;
    // Checked after each of the first two awaits, so a view that is already gone neither creates a
    // session here nor reads its messages below.
    if (cancelled.isCancelled()) co_return std::nullopt;
    auto creating = service->createSession(AgentType::build, AgentSessionOptions{.eventUid = eventId});
    const AgentSession session = co_await creating;
    if (cancelled.isCancelled()) co_return std::nullopt;
    std::vector<ChatMessage> conversation;
    if (session.messageCount > 0) {
      auto reading = service->getMessages(session.sessionId);
      const std::vector<AgentMessage> messages = co_await reading;
      // Taken once before the loop, so all messages carry the same time; their order lies in the
      // vector and the index in the id, not in the timestamp.
      const DateTime now = DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
      for (std::size_t i = 0; i < messages.size(); ++i) {
        conversation.push_back(ChatMessage{.id = "agent_" + std::to_string(i),
                                           .role = messages[i].role,
                                           .content = messages[i].content,
                                           .timestamp = now});
      }
    }
    co_return conversation;
  }(std::move(ref), std::move(eventId), std::move(cancelled));
  // The failure is fetched as a value first; get() is reached only when there is none, so it
  // returns the finished result.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logError(kClaimConversationFailedLog + describeException(failure).text);
  co_return std::nullopt;
}

namespace {

platform::Future<std::vector<ChatMessage>> readClaimConversation(platform::Ref ref, std::string eventId) {
  // Once no page of the claim is left, nothing more is asked.
  auto gone = std::make_shared<platform::CancellationScope>();
  // The callback and the coroutine share the scope, which keeps it alive whichever of them ends
  // first.
  ref.onDispose([gone] { gone->cancel(); });
  auto reading = loadClaimConversation(ref, std::move(eventId), gone->token());
  std::optional<std::vector<ChatMessage>> messages = co_await reading;
  // A failed or cancelled load ends here as an empty list, so the provider shows no error for it.
  co_return messages ? std::move(*messages) : std::vector<ChatMessage>{};
}

}  // namespace

const platform::FutureProviderFamily<std::vector<ChatMessage>, std::string> claimConversationProvider =
    platform::FutureProviderFamily<std::vector<ChatMessage>, std::string>(
        "claimConversationProvider",
        [](platform::Ref& ref, const std::string& eventId) { return readClaimConversation(ref, eventId); })
        .noRetry();

}  // namespace tessarel
