/*
 * Creates a restricted link for an assessment, copies it to the clipboard and reports how that
 * went. copyLink sets the flag and starts runCopy, which awaits both steps as one attempt, clears
 * the flag, logs, and leaves a notice for takeNotices.
 */
#include "app/services/share/assessment_team_controller.h"

#include <exception>
#include <utility>

#include "app/services/providers/assessment_team_flows.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/clipboard.h"

namespace tessarel {

void AssessmentTeamController::copyLink() {
  if (copying_) return;
  // Set before the work starts, so a second press finds it and returns.
  copying_ = true;
  changed();
  spawnHeld(runCopy(self<AssessmentTeamController>()));
}

platform::Future<void> AssessmentTeamController::runCopy(std::shared_ptr<AssessmentTeamController> self) {
  // The lambda captures nothing and takes its values as parameters: a coroutine keeps its
  // parameters in its own frame, while captures would vanish with the temporary closure at the
  // first suspension.
  platform::Future<void> attempt = [](platform::ProviderContainer* container,
                                      std::string assessmentId) -> platform::Future<void> {
    platform::Future<std::string> creating = createAssessmentRestrictedLink(container, std::move(assessmentId));
    const std::string link = co_await creating;
    platform::Future<void> copying = copyToClipboard(link);
    co_await copying;
  }(&self->container(), self->assessmentId_);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // Cleared for every outcome handled here; a cancellation posts no notice but still ends the
  // copying state.
  self->copying_ = false;
  if (failure && !platform::isCancellation(failure)) {
    const std::string text = describeException(failure).text;
    logError(kAssessmentLinkCopyFailedLog + text);
    self->notices_.post(UserNotificationSeverity::error, "Failed to copy restricted link: " + text);
  } else if (!failure) {
    logInfo(kAssessmentLinkCopiedLog);
    self->notices_.post(UserNotificationSeverity::success, "Restricted link copied to clipboard");
  }
  self->changed();
}

const platform::NotifierProviderFamily<AssessmentTeamController, std::string> assessmentTeamControllerProvider(
    "assessmentTeamControllerProvider");

}  // namespace tessarel
