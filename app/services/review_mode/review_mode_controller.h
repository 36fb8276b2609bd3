#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/services/review_mode/review_step.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {

struct ReviewModeState {
  bool enabled = false;
  std::optional<std::string> currentStepId;
};

// The review mode of one assessment: whether it is on and which step is current. The steps come from the caller
// each time, as they follow the items. Main loop only.
class ReviewModeController : public platform::Notifier<ReviewModeState> {
 public:
  explicit ReviewModeController(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  [[nodiscard]] ReviewModeState build() override { return {}; }

  void toggle();
  // The following step (the first when none is current) and the preceding one; nothing at the ends, nor while the
  // current step is gone.
  void next(const std::vector<ReviewStep>& steps);
  void previous(const std::vector<ReviewStep>& steps);
  void goTo(std::string id);
  // After the items were refreshed: a current step that is gone gives way to its nearest old neighbour that still
  // exists (one after, one before, two after, ...), else to the first new step. Nothing while review mode is off.
  void reconcileAfterRefresh(const std::vector<ReviewStep>& steps, const std::vector<ReviewStep>& previousSteps);

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }

 private:
  std::string assessmentId_;
};

// "reviewModeControllerProvider(<assessment id>)"; kept while the container lives, so that leaving and reopening the
// assessment finds review mode as it was.
extern const platform::NotifierProviderFamily<ReviewModeController, std::string> reviewModeControllerProvider;

}  // namespace tessarel
