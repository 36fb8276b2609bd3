/*
 * Runs the transcript's actions on one chat session as coroutines over the session and trigger
 * controllers. Clearing and rewinding first put a question to the user through the context and go
 * on only after a yes. Where a call's failure is caught, failureOf turns it into an exception_ptr,
 * null on success, and the error text is built from that. The view may go away during any await,
 * so mounted() is checked again before the context is used afterwards.
 */
#include "shared/src/widgets/chat/state/chat_transcript_actions.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"

namespace tessarel {
namespace {

// The pointer must hold an exception; callers get here only after testing it as non-null.
std::string actionErrorText(const std::exception_ptr& error) { return describeException(error).text; }

}  // namespace

// Designated initializers have to follow the order in which the struct declares its fields, so
// reordering those means reordering these.
ChatTranscriptQuestion clearChatQuestion() {
  return {.title = "Clear chat?",
          .message = "This will remove the current chat history. This action cannot be undone.",
          .confirmLabel = "Clear"};
}

ChatTranscriptQuestion rewindQuestion() {
  return {.title = "Rewind to here?",
          .message =
              "The conversation after this message will be removed and you can continue from there. This "
              "cannot be undone from the UI.",
          .confirmLabel = "Rewind"};
}

// The strings and the shared context are taken by value so that they live in the coroutine frame
// across the await; only the container is held by reference.
platform::Future<void> dequeueChatMessage(platform::ProviderContainer& container, std::string sessionKey,
                                          std::shared_ptr<ChatTranscriptActionContext> context, std::string queueId) {
  platform::Future<void> removing =
      container.notifier(goAgentSessionControllerProvider(sessionKey)).removeQueuedMessage(std::move(queueId));
  if (std::exception_ptr error = co_await platform::failureOf(removing)) {
    // Logged before the mounted check, so the failure is recorded even when the view is gone.
    logError("Failed to dequeue message: " + actionErrorText(error));
    if (context->mounted()) context->notifyError("Failed to cancel deferred message.");
  }
}

platform::Future<void> cancelChatTrigger(platform::ProviderContainer& container, std::string sessionKey,
                                         std::shared_ptr<ChatTranscriptActionContext> context, std::string triggerId) {
  platform::Future<void> deleting =
      container.notifier(goAgentTriggersControllerProvider(sessionKey)).delete_(std::move(triggerId));
  // Success gives a null pointer and skips the block, so a deleted trigger produces no notice
  // here.
  if (std::exception_ptr error = co_await platform::failureOf(deleting)) {
    logError("Failed to cancel chat trigger: " + actionErrorText(error));
    if (context->mounted()) context->notifyError("Failed to cancel the scheduled trigger.");
  }
}

platform::Future<void> reconnectChat(platform::ProviderContainer& container, std::string sessionKey,
                                     std::shared_ptr<ChatTranscriptActionContext> context) {
  // This reference is read only before the first await; later steps don't rely on the session
  // still being in that state.
  const GoAgentSessionState& state = container.read(goAgentSessionControllerProvider(sessionKey));
  // Either condition is enough to stop, and it does so before the log line, so a needless request
  // leaves no trace.
  if (state.isConnected || state.isProcessing()) co_return;
  logInfo("Manually reconnecting to agent...");
  platform::Future<void> reconnecting = container.notifier(goAgentSessionControllerProvider(sessionKey)).reconnect();
  if (std::exception_ptr error = co_await platform::failureOf(reconnecting)) {
    const std::string message = "Failed to reconnect: " + actionErrorText(error);
    logError(message);
    if (context->mounted()) context->notifyError(message);
  }
}

platform::Future<void> clearChatMessages(platform::ProviderContainer& container, std::string sessionKey,
                                         std::shared_ptr<ChatTranscriptActionContext> context) {
  // Checked before asking, so a busy session never opens the question.
  if (container.read(goAgentSessionControllerProvider(sessionKey)).isProcessing()) co_return;
  platform::Future<bool> asking = context->confirm(clearChatQuestion());
  const bool confirmed = co_await asking;
  // A yes that arrives after the view has closed counts for nothing, and the session is left as it
  // was.
  if (!confirmed || !context->mounted()) co_return;
  // The agent may have started while the question was open.
  if (container.read(goAgentSessionControllerProvider(sessionKey)).isProcessing()) co_return;
  platform::Future<void> clearing = container.notifier(goAgentSessionControllerProvider(sessionKey)).clearSession();
  co_await clearing;
}

platform::Future<void> rewindChatToMessage(platform::ProviderContainer& container, std::string sessionKey,
                                           std::shared_ptr<ChatTranscriptActionContext> context,
                                           std::string messageId) {
  platform::Future<bool> asking = context->confirm(rewindQuestion());
  const bool confirmed = co_await asking;
  if (!confirmed || !context->mounted()) co_return;
  // Looked up only after the question is answered, so no controller reference is held while the
  // user decides.
  GoAgentSessionController& controller = container.notifier(goAgentSessionControllerProvider(sessionKey));
  platform::Future<void> rewinding = controller.rewindSession(std::move(messageId));
  if (std::exception_ptr error = co_await platform::failureOf(rewinding)) {
    if (!context->mounted()) co_return;
    const std::string message = "Failed to rewind: " + actionErrorText(error);
    // The controller is looked up anew instead of reusing the reference from before the await.
    // This line comes after the mounted check, so a closed view gets neither the system message
    // nor the notice.
    container.notifier(goAgentSessionControllerProvider(sessionKey)).addSystemMessage(message);
    context->notifyError(message);
  }
}

}  // namespace tessarel
