/*
 * Runs one submission request at a time and publishes its progress to listeners. Each request
 * method refuses while busy, else hands its future to run, which marks the controller busy;
 * awaiting later stores either the error or the finished assessment. All runs share one
 * submission, so a later one builds on what an earlier one made.
 */
#include "app/services/handlers/assessment_submission_controller.h"

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"

namespace tessarel {

AssessmentSubmissionController::AssessmentSubmissionController(std::string key) { (void)key; }

void AssessmentSubmissionController::setError(std::optional<std::string> error) {
  if (busy_ || error_ == error) return;
  error_ = std::move(error);
  changed();
}

// Does not make a submission just to answer: without one, nothing was created.
std::shared_ptr<Assessment> AssessmentSubmissionController::created() {
  return submission_ ? submission_->created() : nullptr;
}

AssessmentCreationSubmission& AssessmentSubmissionController::submission() {
  if (!submission_) submission_.emplace(container().read(platform::containerRefProvider));
  return *submission_;
}

void AssessmentSubmissionController::create(AssessmentCreationForm form, std::vector<std::shared_ptr<User>> shareWith) {
  // Checked before the submission is touched, so a repeated press starts nothing.
  if (busy_) return;
  run(submission().create(std::move(form), std::move(shareWith)));
}

void AssessmentSubmissionController::finish(std::vector<std::shared_ptr<User>> shareWith) {
  if (busy_) return;
  run(submission().finish(std::move(shareWith)));
}

void AssessmentSubmissionController::saveEdits(AssessmentCreationForm form, std::shared_ptr<Assessment> editing) {
  if (busy_) return;
  run(submission().saveEdits(std::move(form), std::move(editing)));
}

void AssessmentSubmissionController::run(platform::Future<AssessmentCreationOutcome> running) {
  // Set before the spawn: if awaiting completed inside it, setting the flag afterwards would leave
  // it stuck at true.
  busy_ = true;
  error_.reset();
  changed();
  // The shared reference keeps the controller alive until the outcome is stored.
  spawnHeld(awaiting(self<AssessmentSubmissionController>(), std::move(running)));
}

platform::Future<void> AssessmentSubmissionController::awaiting(std::shared_ptr<AssessmentSubmissionController> self,
                                                                platform::Future<AssessmentCreationOutcome> running) {
  const AssessmentCreationOutcome outcome = co_await running;
  self->busy_ = false;
  // An outcome with an error may carry an assessment too; it is not put in finished_, so the
  // dialog does not close on it.
  if (outcome.error) {
    self->error_ = outcome.error;
  } else {
    self->finished_ = outcome.assessment;
  }
  self->changed();
}

const platform::NotifierProviderFamily<AssessmentSubmissionController, std::string>
    assessmentSubmissionControllerProvider =
        platform::NotifierProviderFamily<AssessmentSubmissionController, std::string>(
            "assessmentSubmissionControllerProvider")
            .autoDispose();

}  // namespace tessarel
