#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// What a run shows on the view that started it. The run outlives that view: it asks isShown() after each wait and
// touches nothing once it is false.
class AssessmentRunReporter {
 public:
  virtual ~AssessmentRunReporter() = default;

  [[nodiscard]] virtual bool isShown() const = 0;
  // A navigator is reachable from the view, so a dialog can be shown.
  [[nodiscard]] virtual bool hasNavigator() const = 0;
  virtual void showInfoToast(const std::string& message) = 0;
  virtual void showErrorToast(const std::string& message) = 0;
  // "Assessment Failed" with the message and "OK"; completes when closed.
  [[nodiscard]] virtual platform::Future<void> showErrorDialog(std::string message) = 0;
};

// Starts a run of the assessment in its chat under the chat's delivery choice (assessmentRunDeliveryProvider), an
// empty custom prompt counting as none, and then clears that choice, even when the view has gone. While the view
// is shown it restores a minimised chat panel and toasts "Analysis started in chat", or for a run the server
// scheduled "Analysis queued — it will run " and describeDeferredRun; a failure keeps the choice and shows
// extractRunErrorMessage in the error dialog, or as an error toast without a navigator. A cancellation shows
// nothing. Completes once the run started or its failure was shown. Main loop only; `container` outlives the run.
[[nodiscard]] platform::Future<void> startAssessmentRun(platform::ProviderContainer& container,
                                                        std::shared_ptr<AssessmentRunReporter> reporter,
                                                        std::string assessmentId, std::optional<std::string> category,
                                                        std::optional<std::string> customPrompt);

}  // namespace tessarel
