#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/handlers/assessment_creation_submission.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

class Assessment;
class User;

// The creation dialog's requests, which outlive its widgets: the create (with the property typed in and the grants),
// the grants a failed share left out, and an edit's save, each run once at a time; the error of the last one; and
// the assessment a run ended with, which the dialog shown then closes with. A dialog closed while a run is out and
// opened again for the same context finds it running. Main loop only.
class AssessmentSubmissionController final : public platform::ControllerNotifier {
 public:
  explicit AssessmentSubmissionController(std::string key);

  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  // A check of the form that failed before any request, or none once the form changed.
  void setError(std::optional<std::string> error);
  // The assessment a create made, also after its sharing failed; none before.
  [[nodiscard]] std::shared_ptr<Assessment> created();

  void create(AssessmentCreationForm form, std::vector<std::shared_ptr<User>> shareWith);
  void finish(std::vector<std::shared_ptr<User>> shareWith);
  void saveEdits(AssessmentCreationForm form, std::shared_ptr<Assessment> editing);
  // The assessment the last run ended with, once.
  [[nodiscard]] std::optional<std::shared_ptr<Assessment>> takeFinished() { return std::exchange(finished_, {}); }

 private:
  AssessmentCreationSubmission& submission();
  void run(platform::Future<AssessmentCreationOutcome> running);
  [[nodiscard]] static platform::Future<void> awaiting(std::shared_ptr<AssessmentSubmissionController> self,
                                                       platform::Future<AssessmentCreationOutcome> running);

  std::optional<AssessmentCreationSubmission> submission_;
  bool busy_ = false;
  std::optional<std::string> error_;
  std::optional<std::shared_ptr<Assessment>> finished_;
};

// Keyed by "edit:<id>" for an edit, else by the creation context's key; disposed with the dialog once no run is out.
extern const platform::NotifierProviderFamily<AssessmentSubmissionController, std::string>
    assessmentSubmissionControllerProvider;

}  // namespace tessarel
