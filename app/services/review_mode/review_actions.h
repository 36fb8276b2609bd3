#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/services/review_mode/review_mode_controller.h"
#include "app/services/review_mode/review_step.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace tessarel {

// What a review action needs of the view that started it. An action outlives that view: after each wait it asks
// isShown() and, once that is false, ends without a toast, a step change or a refresh.
class ReviewActionHost {
 public:
  virtual ~ReviewActionHost() = default;

  [[nodiscard]] virtual bool isShown() const = 0;
  // The assessment's review controller; read only while the view is shown.
  [[nodiscard]] virtual ReviewModeController& controller() = 0;
  // The view's container, where the action finds the signed-in user's client; without one the action fails as a
  // failed edit does.
  [[nodiscard]] virtual platform::ProviderContainer& container() = 0;
  virtual void showErrorToast(const std::string& message) = 0;
  // Re-fetches the assessment's line items, through which the new approvals reach the list.
  virtual void refreshLineItems() = 0;
};

// One approval edit {"uid", "approved"} for the item, sent even when it already has that approval, then a refresh;
// "Failed to mark item: " ("unmark") with the error.
[[nodiscard]] platform::Future<void> setItemReviewedWithToast(std::shared_ptr<ReviewActionHost> host,
                                                              std::shared_ptr<LineItem> item, bool approved);

// One batch for the group's reviewable items whose approval differs (nothing sent or refreshed when none does);
// "Failed to approve group: " ("unapprove") with the error.
[[nodiscard]] platform::Future<void> setGroupReviewedWithToast(std::shared_ptr<ReviewActionHost> host,
                                                               std::shared_ptr<LineItem> group, bool approved);

// Moves at once to the next later step that still needs review (stays when there is none), then approves the
// step's unapproved reviewable items in one batch; "Failed to mark reviewed: " with the error.
[[nodiscard]] platform::Future<void> markReviewedAndNextWithToast(std::shared_ptr<ReviewActionHost> host,
                                                                  ReviewStep step, std::vector<ReviewStep> steps);

// Removes the approvals of the step's approved reviewable items in one batch; "Failed to unmark reviewed: " with
// the error.
[[nodiscard]] platform::Future<void> unmarkReviewedWithToast(std::shared_ptr<ReviewActionHost> host, ReviewStep step);

}  // namespace tessarel
