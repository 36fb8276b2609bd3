/*
 * Runs an assessment in its chat and reports the outcome to the view that asked for it. The
 * coroutine waits for the delivery choice, then for the start of the run, and shows a failure or
 * clears the choice and shows a toast. The view may go during any wait, so isShown() is asked
 * again before the reporter is used to show something.
 */
#include "app/screens/assessments/widgets/run_menu/assessment_run.h"

#include <exception>
#include <utility>

#include "app/screens/assessments/widgets/run_menu/deferred_run_description.h"
#include "app/screens/assessments/widgets/run_menu/run_error_message.h"
#include "app/services/providers/agent_operations_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {

platform::Future<void> startAssessmentRun(platform::ProviderContainer& container,
                                          std::shared_ptr<AssessmentRunReporter> reporter, std::string assessmentId,
                                          std::optional<std::string> category,
                                          std::optional<std::string> customPrompt) {
  platform::Future<ChatDeliverySelection> choosing = container.future(assessmentRunDeliveryProvider(assessmentId));
  const ChatDeliverySelection delivery = co_await choosing;
  if (!reporter->isShown()) co_return;
  // An empty string and no prompt mean the same from here on.
  if (customPrompt && customPrompt->empty()) customPrompt.reset();

  std::optional<AssessmentRunDispatch> dispatch;
  // The call sits in a coroutine of its own so that an exception thrown while making it lands in
  // `attempt` like one from the run. The lambda captures nothing, because its object is gone after
  // this statement while the coroutine goes on; the parameters live in the coroutine's frame.
  platform::Future<std::optional<AssessmentRunDispatch>> attempt =
      [](platform::ProviderContainer& container, std::string assessmentId, std::optional<std::string> category,
         std::optional<std::string> customPrompt,
         ChatDeliverySelection delivery) -> platform::Future<std::optional<AssessmentRunDispatch>> {
    platform::Future<AssessmentRunDispatch> running =
        container.notifier(agentOperationsProvider)
            .runAssessmentInChat(assessmentId, delivery, category, std::move(customPrompt));
    co_return co_await running;
  }(container, assessmentId, std::move(category), std::move(customPrompt), delivery);
  // Gives the failure as a value instead of throwing it, so attempt.get() is called only after a
  // success.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) dispatch = attempt.get();
  if (failure) {
    // The choice stays, so that a retry goes the same way.
    if (!reporter->isShown()) co_return;
    const std::string message = extractRunErrorMessage(failure);
    // A dialog needs a navigator; without one the message goes into a toast, and there is no
    // closing to wait for.
    if (!reporter->hasNavigator()) {
      reporter->showErrorToast(message);
      co_return;
    }
    platform::Future<void> shown = reporter->showErrorDialog(message);
    co_await shown;
    co_return;
  }

  // Comes before the isShown() check so that a started run uses up the choice even when the view
  // has gone. The toast below still describes it from the copy in `delivery`.
  container.notifier(chatDeliverySelectionControllerProvider(assessmentId)).clear();
  if (!reporter->isShown()) co_return;
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  reporter->showInfoToast(dispatch->isScheduled() ? kRunQueuedPrefix + describeDeferredRun(delivery)
                                                  : std::string(kRunStartedMessage));
}

}  // namespace tessarel
