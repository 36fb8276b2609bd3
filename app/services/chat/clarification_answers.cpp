/*
 * Sends answers to the agent's questions and, as a separate step, tells the agent to go on.
 * Neither function calls the other, so the caller decides when the continue message follows the
 * answers.
 */
#include "app/services/chat/clarification_answers.h"

#include <memory>

#include "app/services/api/clarifications_api.h"
#include "app/services/chat/clarification_list_rules.h"
#include "app/services/providers/clarifications_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {

// The ids and the reply are taken by value because the coroutine still uses them after it
// suspends; the container is only referenced.
platform::Future<void> answerClarification(platform::ProviderContainer& container, std::string assessmentId,
                                           std::string clarificationId, ClarificationReply reply) {
  auto clientLoad = container.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  ClarificationsApi api(client);
  if (const auto* text = std::get_if<std::string>(&reply)) {
    platform::Future<Clarification> sending = api.answer(assessmentId, clarificationId, *text);
    (void)co_await sending;
  } else {
    platform::Future<Clarification> sending =
        api.answerMulti(assessmentId, clarificationId, std::get<std::vector<std::string>>(reply));
    (void)co_await sending;
  }
  // Reached only when the awaited call did not throw, so a failed answer skips the refresh.
  notifyClarificationsChanged(container, assessmentId);
}

void postClarificationsContinueMessage(platform::ProviderContainer& container, const std::string& assessmentId,
                                       const platform::CancellationScope& owner) {
  GoAgentSessionController& session = container.notifier(goAgentSessionControllerProvider(assessmentId));
  // Spawned rather than awaited, so the panel is restored without waiting for the sending to
  // finish.
  platform::spawn(owner, session.sendMessage(kClarificationsContinueMessage));
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
}

}  // namespace tessarel
