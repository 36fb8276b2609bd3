#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"
#include "shared/src/api/records/assessment_duplication.h"

namespace tessarel {

class Assessment;

// The requests of the assessment card's actions, behind the few things the card shows. Main loop only.

inline constexpr const char* kDuplicatingAssessmentTitle = "Duplicating Assessment";
inline constexpr const char* kDuplicatingAssessmentMessage = "Creating a copy of this assessment...";
inline constexpr const char* kAssessmentDuplicatedToast = "Assessment duplicated successfully";
inline constexpr const char* kAssessmentDuplicateFailedPrefix = "Error duplicating assessment: ";
inline constexpr const char* kDuplicateUnauthenticated = "User not authenticated";
inline constexpr const char* kAssessmentDuplicateNotConfirmed =
    "The copy was not confirmed; your assessments are read again, so look for it there before you duplicate again";

// Sets the status ARCHIVED through the assessment controller, whose lists follow the change; fails as its update
// does.
[[nodiscard]] platform::Future<void> archiveAssessment(platform::Ref ref, std::shared_ptr<Assessment> assessment);

// What the duplication shows, handed in by the card. `alive` is the card's: once it is cancelled the flow sends
// nothing more and calls none of the hooks but the progress's close.
struct AssessmentDuplicationHooks {
  // The question; none when cancelled or dismissed.
  std::function<platform::Future<std::optional<bool>>()> askCopyLineItems;
  // Shows the blocking progress and answers how to close it; the flow closes it in every outcome.
  std::function<std::function<void()>()> showProgress;
  std::function<void()> duplicated;
  std::function<void(const std::string&)> showSuccess;
  std::function<void(const std::string&)> showError;
  platform::CancellationToken alive;
};

// Asks, then copies the assessment for the signed-in user (the question's answer as "copyLineItems") with the
// signed-in user's token, sent by `post` (sendOnceAsSignedInUser when empty), then publishes the new assessment to the
// change hub and reports: `duplicated` and the success toast, or the error toast kAssessmentDuplicateFailedPrefix +
// the failure: a refusal in a 2xx body included, and a lost answer told as not confirmed
// (kAssessmentDuplicateNotConfirmed) while the lists are read again. Nothing is sent without an answer. Never fails.
[[nodiscard]] platform::Future<void> runAssessmentDuplication(platform::Ref ref, std::shared_ptr<Assessment> assessment,
                                                              AssessmentDuplicationHooks hooks,
                                                              DuplicationPost post = {});

// How a failed duplication reads after its prefix: a refused copy as "Failed to duplicate assessment: " and the
// start of the reply's body, anything else by its text.
[[nodiscard]] std::string duplicationFailureText(const std::exception_ptr& failure);

}  // namespace tessarel
