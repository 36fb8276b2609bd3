/*
 * Runs in two stages: the outer coroutine reveals the view and settles the adapter, then an inner
 * coroutine creates the session if needed and sends. The inner outcome is collected as a value, so
 * a failure or cancellation there becomes false instead of reaching the caller as an exception.
 */
#include "shared/src/providers/chat/agent_document_prompt_dispatch.h"

#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel {

platform::Future<bool> dispatchAgentDocumentPrompt(ChatAdapterFits fits, ChatAdapterFactory factory, std::string prompt,
                                                   std::string label, Json metadata, std::function<void()> reveal,
                                                   platform::Ref ref, std::string sessionKey,
                                                   std::optional<std::string> messageSubtype,
                                                   platform::CancellationToken token) {
  if (reveal) reveal();
  ChatAdapterRegistry& registry = *ref.read(chatAdapterRegistryProvider);
  const std::shared_ptr<const ChatDomainAdapter> registered = registry.maybeAdapterFor(sessionKey);
  // An empty `fits` counts as no fit, so the factory's adapter then replaces the registered one;
  // without a factory the registry is left as it is.
  if ((!registered || !fits || !fits(*registered)) && factory) registry.registerAdapter(sessionKey, factory());

  // The lambda takes its data as parameters, not captures: parameters are kept in the coroutine
  // frame, whereas captures would die with the temporary lambda while the coroutine is still
  // suspended.
  platform::Future<bool> attempt = [](std::string prompt, Json metadata, platform::Ref ref, std::string sessionKey,
                                      std::optional<std::string> messageSubtype,
                                      platform::CancellationToken token) -> platform::Future<bool> {
    GoAgentSessionController& controller = ref.container().notifier(goAgentSessionControllerProvider(sessionKey));
    if (!ref.read(goAgentSessionControllerProvider(sessionKey)).session) {
      platform::Future<void> creating = controller.initSession();
      co_await creating;
    }
    // Creating the session may have suspended for a while, so the token is looked at again before
    // anything is sent; the throw ends up as a silent false.
    token.throwIfCancelled();
    platform::Future<void> sending = controller.sendMessage(
        std::move(prompt), {.messageSubtype = std::move(messageSubtype), .metadata = std::move(metadata)});
    co_await sending;
    co_return true;
  }(std::move(prompt), std::move(metadata), std::move(ref), std::move(sessionKey), std::move(messageSubtype), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancelled token silences other errors too, since nobody is waiting for the result any more.
  // `label` and `token` were not moved into the attempt because they are needed here.
  if (!platform::isCancellation(failure) && !token.isCancelled())
    logError(label + kPromptDispatchFailedLog + describeException(failure).text);
  co_return false;
}

}  // namespace tessarel
