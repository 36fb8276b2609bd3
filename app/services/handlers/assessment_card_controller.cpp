/*
 * Runs the writes of one assessment card and turns their outcomes into notices. saveEdits,
 * duplicate and archive follow one pattern: return if busy(), raise their own flag, call
 * changed(), then spawn a static coroutine that holds a shared_ptr to the controller. The
 * coroutine awaits the request, lowers the flag and only then calls changed() again, so listeners
 * see the write ended and its notice together. tellCopied takes no flag and may run beside a
 * write.
 */
#include "app/services/handlers/assessment_card_controller.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/services/handlers/assessment_card_flows.h"
#include "app/services/handlers/assessment_card_rules.h"
#include "app/services/handlers/assessment_edit_rules.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

const platform::NotifierProviderFamily<AssessmentCardController, std::string> assessmentCardControllerProvider(
    "assessmentCardControllerProvider");

AssessmentCardController::AssessmentCardController(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

// Posts before changed(), so that whoever the change wakes finds the notice waiting in
// takeNotices().
void AssessmentCardController::postNotice(UserNotificationSeverity severity, std::string text) {
  notices_.post(severity, std::move(text));
  changed();
}

void AssessmentCardController::saveEdits(Json changes) {
  // The three flags exclude one another: an edit that arrives during an archive is dropped, not
  // queued. On the main loop nothing can slip in between this test and the flag below.
  if (busy()) return;
  saving_ = true;
  changed();
  spawnHeld(runSave(self<AssessmentCardController>(), std::move(changes)));
}

platform::Future<void> AssessmentCardController::runSave(std::shared_ptr<AssessmentCardController> self, Json changes) {
  platform::Future<void> saving = saveAssessmentEdits(self->container().read(platform::containerRefProvider),
                                                      self->assessmentId_, std::move(changes));
  // failureOf hands the failure back as a value instead of throwing. A throw here would skip the
  // reset below, and busy() would then turn away every later write.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  // No changed() is needed here, since each branch below ends in postNotice, which calls it.
  self->saving_ = false;
  // Tested before the plain failure branch, which would also match an unconfirmed write and report
  // it as failed.
  if (failure && notConfirmed(failure)) {
    // The server may hold the edit: the lists and views read what it holds, and the user is told it is unknown.
    platform::publishChange(self->container(), {record_kinds::assessment, self->assessmentId_});
    self->postNotice(UserNotificationSeverity::warning, writeOutcomeText(failure).value_or(apiErrorMessageOr(failure)));
    co_return;
  }
  if (failure) {
    self->postNotice(UserNotificationSeverity::error, kAssessmentUpdateFailedPrefix + apiErrorMessageOr(failure));
    co_return;
  }
  // Counted before the notifications below, so a dialog opened at 2 reads 3 when it is woken and
  // can close.
  ++self->editsSaved_;
  // The lists and every view of the record read it again.
  platform::publishChange(self->container(), {record_kinds::assessment, self->assessmentId_});
  self->postNotice(UserNotificationSeverity::info, kAssessmentUpdatedToast);
}

void AssessmentCardController::duplicate(std::shared_ptr<Assessment> assessment, bool copyLineItems) {
  if (busy()) return;
  duplicating_ = true;
  changed();
  spawnHeld(runDuplicate(self<AssessmentCardController>(), std::move(assessment), copyLineItems));
}

platform::Future<void> AssessmentCardController::runDuplicate(std::shared_ptr<AssessmentCardController> self,
                                                              std::shared_ptr<Assessment> assessment,
                                                              bool copyLineItems) {
  // The card asked its question before; the progress is the card's to show while `duplicating` holds.
  AssessmentDuplicationHooks hooks{
      .askCopyLineItems =
          [copyLineItems] { return platform::Future<std::optional<bool>>::ready(std::optional<bool>(copyLineItems)); },
      .showProgress = [] { return std::function<void()>([] {}); },
      .duplicated = [] {},
      .showSuccess = [self](const std::string& text) { self->notices_.post(UserNotificationSeverity::success, text); },
      .showError = [self](const std::string& text) { self->notices_.post(UserNotificationSeverity::error, text); },
      .alive = self->scope().token()};
  platform::Future<void> copying = runAssessmentDuplication(self->container().read(platform::containerRefProvider),
                                                            std::move(assessment), std::move(hooks));
  // Awaited without failureOf, because the flow reports its failures through the hooks and then
  // ends normally. It also publishes the new record itself, so nothing is published here.
  co_await copying;
  self->duplicating_ = false;
  // The hooks above post into notices_ without calling changed(), so this one call announces both
  // their notice and the lowered flag.
  self->changed();
}

void AssessmentCardController::archive(std::shared_ptr<Assessment> assessment) {
  if (busy()) return;
  archiving_ = true;
  changed();
  spawnHeld(runArchive(self<AssessmentCardController>(), std::move(assessment)));
}

platform::Future<void> AssessmentCardController::runArchive(std::shared_ptr<AssessmentCardController> self,
                                                            std::shared_ptr<Assessment> assessment) {
  // The update goes through the assessment controller, whose lists follow it, so unlike runSave
  // nothing is published here.
  platform::Future<void> archiving =
      archiveAssessment(self->container().read(platform::containerRefProvider), std::move(assessment));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(archiving));
  self->archiving_ = false;
  if (failure) {
    self->postNotice(UserNotificationSeverity::error, kAssessmentArchiveFailedPrefix + apiErrorMessageOr(failure));
    co_return;
  }
  self->postNotice(UserNotificationSeverity::success, kAssessmentArchivedToast);
}

void AssessmentCardController::tellCopied(platform::Future<void> copying) {
  spawnHeld(runTellCopied(self<AssessmentCardController>(), std::move(copying)));
}

platform::Future<void> AssessmentCardController::runTellCopied(std::shared_ptr<AssessmentCardController> self,
                                                               platform::Future<void> copying) {
  // A failed copy throws out of this line, so the toast appears only after a copy that succeeded.
  co_await copying;
  self->postNotice(UserNotificationSeverity::info, kAssessmentIdCopiedToast + self->assessmentId_);
}

}  // namespace tessarel
