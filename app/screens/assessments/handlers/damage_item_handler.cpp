/*
 * Carries damage item selection and edits from a workspace screen to the assessment's detail
 * controller. The selection lives in that controller's state, not here, so reads and writes both
 * go through the container under the assessment's id. Plain updates return the controller's future
 * for the caller to handle. saveWithFeedback() instead sends the request itself, reloads the
 * selected image, selects the item again and reports the outcome in a toast.
 */
#include "app/screens/assessments/handlers/damage_item_handler.h"

#include <utility>

#include "app/screens/assessments/handlers/data_converter.h"
#include "app/screens/assessments/handlers/dialog_handler.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

DamageItemHandler::DamageItemHandler(WorkspaceScreenContext context, platform::ProviderContainer& container,
                                     std::string assessmentId)
    : context_(std::move(context)), container_(container), assessmentId_(std::move(assessmentId)) {}

void DamageItemHandler::selectDamageItem(std::shared_ptr<DamageItem> item) {
  container_.notifier(assessmentDetailControllerProvider(assessmentId_)).selectDamageItem(std::move(item));
}

void DamageItemHandler::clearSelection() { selectDamageItem(nullptr); }

std::shared_ptr<DamageItem> DamageItemHandler::getSelectedDamageItem() const {
  return container_.read(assessmentDetailControllerProvider(assessmentId_)).selectedDamageItem;
}

// Returns the first item with the tag's id, or null. An empty tag id matches nothing, not even an
// item whose own id is empty.
std::shared_ptr<DamageItem> DamageItemHandler::findDamageItemByTag(
    const DamageTag& tag, const std::vector<std::shared_ptr<DamageItem>>& items) {
  for (const auto& item : items) {
    if (item && !tag.id.empty() && item->id == tag.id) return item;
  }
  return nullptr;
}

// A tag without a matching item leaves the current selection as it is instead of clearing it.
void DamageItemHandler::handleDamageTagSelection(const DamageTag& tag,
                                                 const std::vector<std::shared_ptr<DamageItem>>& items) {
  if (std::shared_ptr<DamageItem> item = findDamageItemByTag(tag, items)) selectDamageItem(std::move(item));
}

platform::Future<void> DamageItemHandler::updateDamageItem(std::shared_ptr<DamageItem> item, Json patch) {
  return container_.notifier(assessmentDetailControllerProvider(assessmentId_))
      .updateDamageItem(std::move(item), std::move(patch));
}

// Sends the bounding box as the only changed field. An item without a box sends {"boundingBox":
// []}, an explicit empty list. The box is read before `item` is moved away.
platform::Future<void> DamageItemHandler::handleDamageItemChanged(std::shared_ptr<DamageItem> item) {
  Json box = item->boundingBox ? Json(*item->boundingBox) : Json::array();
  return updateDamageItem(std::move(item), Json{{"boundingBox", std::move(box)}});
}

platform::Future<void> DamageItemHandler::updateDamageItemWithFeedback(std::shared_ptr<DamageItem> item, Json patch) {
  return saveWithFeedback(context_, container_, assessmentId_, std::move(item), std::move(patch));
}

// Works from its parameters alone, not from a handler's members, so the handler may go while the
// save is waiting. `container` is held by reference and has to outlive the work.
platform::Future<void> DamageItemHandler::saveWithFeedback(WorkspaceScreenContext context,
                                                           platform::ProviderContainer& container,
                                                           std::string assessmentId, std::shared_ptr<DamageItem> item,
                                                           Json patch) {
  // Closes in every outcome, also when the screen went meanwhile.
  ProgressDialog progress = DialogHandler::showLoadingDialog(context, "Saving changes...", "Updating Damage Item");
  // The lambda captures nothing on purpose of lifetime: parameters are kept in the coroutine's own
  // frame, whereas captures would sit in this temporary closure, which is gone once the statement
  // ends.
  platform::Future<void> updating = [](WorkspaceScreenContext context, platform::ProviderContainer& container,
                                       std::string assessmentId, std::shared_ptr<DamageItem> item,
                                       Json patch) -> platform::Future<void> {
    const auto detail = assessmentDetailControllerProvider(assessmentId);
    platform::Future<DamageItem> updating =
        workspace_requests::updateDamageItem(container, item->id.value_or(""), std::move(patch));
    co_await updating;
    // The screen may close during any wait, so this is tested after each one. The save itself has
    // gone through by then; only the refresh is dropped.
    if (!context.mounted()) co_return;
    // Read after the save, so it is the image selected now, not the one at the start. With none
    // selected there is nothing to reload, and the save still counts as a success.
    std::shared_ptr<AssessmentImage> image = container.read(detail).selectedImage;
    if (!image) co_return;
    // The reload clears the selected damage item.
    platform::Future<void> reloading = container.notifier(detail).selectImage(image, true);
    co_await reloading;
    if (!context.mounted()) co_return;
    // Starts from the item passed in, as a fallback for a reloaded list that lacks it. Otherwise
    // the reloaded object with the same id is chosen, so the selection carries the saved values.
    std::shared_ptr<DamageItem> reselected = item;
    for (const auto& candidate : container.read(detail).damageItems) {
      if (candidate && candidate->id == item->id) reselected = candidate;
    }
    container.notifier(detail).selectDamageItem(std::move(reselected));
  }(context, container, std::move(assessmentId), std::move(item), std::move(patch));
  // Turns an exception from the save or the reload into a value, so the progress dialog is closed
  // on the same path for success, error and cancellation.
  const std::exception_ptr failure =
      co_await platform::failureOf(std::move(updating), platform::Cancellation::returned);
  progress.close();
  // Cancellation ends silently, and so does any outcome once the screen is gone. This has to come
  // before the toasts, which use `context.screen`.
  if (platform::isCancellation(failure) || !context.mounted()) co_return;
  if (!failure) {
    showInfoToast(*context.screen, "Damage item updated successfully");
    co_return;
  }
  showErrorToast(*context.screen, "Error updating damage item: " + describeException(failure).text);
}

}  // namespace tessarel
