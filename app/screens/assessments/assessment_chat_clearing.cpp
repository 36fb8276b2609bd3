/*
 * Clears an assessment's chat session once the user confirms, and does nothing while that session
 * is running.
 */
#include "app/screens/assessments/assessment_chat_clearing.h"

#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

bool isRunning(platform::ProviderContainer& container, const std::string& assessmentId) {
  return container.read(goAgentSessionControllerProvider(assessmentId)).runtimeStatus == SessionRuntimeStatus::running;
}

}  // namespace

// The id and token are taken by value so the coroutine keeps its own across suspensions;
// `container` is a reference and must outlive them.
platform::Future<void> clearAssessmentChat(Gtk::Widget& context, platform::ProviderContainer& container,
                                           std::string assessmentId, platform::CancellationToken token) {
  if (isRunning(container, assessmentId)) co_return;
  platform::Future<bool> asking =
      confirm(context, {.title = "Clear chat?",
                        .message = "This will remove the current chat history. This action cannot be undone.",
                        .icon = "user-trash-symbolic",
                        .confirmLabel = "Clear",
                        .destructive = true,
                        .name = "clear_chat_confirmation"});
  const bool confirmed = co_await asking;
  // The session may have started running, or the caller cancelled, while the dialog was open, so
  // the earlier check is repeated before anything is cleared. The token is not consulted after
  // this.
  if (!confirmed || token.isCancelled() || isRunning(container, assessmentId)) co_return;
  platform::Future<void> clearing = container.notifier(goAgentSessionControllerProvider(assessmentId)).clearSession();
  co_await clearing;
}

}  // namespace tessarel
