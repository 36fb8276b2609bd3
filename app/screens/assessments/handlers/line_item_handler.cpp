/*
 * Creates, updates and deletes line items for the workspace and reports each outcome on the
 * screen. The public methods copy the handler's context into static coroutines, so a running call
 * doesn't depend on the handler. Creating and deleting run their request, change notice and image
 * reload as one inner coroutine, whose single future carries a failure of any step. The outer
 * coroutine then closes the progress dialog and picks the toast. Updating goes through the
 * line-item editor instead and also passes its failure on to the caller.
 */
#include "app/screens/assessments/handlers/line_item_handler.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/screens/assessments/handlers/dialog_handler.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_editor.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/units.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

namespace {

// An unset number is sent as an explicit null, so the key stays in the body.
Json optionalNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

// Missing text gives an empty pair of quotes.
std::string quoted(const std::optional<std::string>& text) { return "\"" + text.value_or("") + "\""; }

}  // namespace

Json buildLineItemCreateData(const LineItem& item, const User* user) {
  Json body = Json::object();
  body["name"] = item.name ? Json(*item.name) : Json(nullptr);
  body["lineItemType"] = item.lineItemType ? Json(*item.lineItemType) : Json(nullptr);
  body["description"] = item.description ? Json(*item.description) : Json(nullptr);
  body["quantity"] = item.quantity.value_or(0.0);
  body["unit"] = item.unit ? *item.unit : defaultLineItemUnitForType(item.lineItemType);
  body["unitPrice"] = optionalNumber(item.unitPrice);
  body["margin"] = optionalNumber(item.margin);
  body["discount"] = optionalNumber(item.discount);
  body["isChecked"] = true;
  if (user) {
    // The clock gives milliseconds and the factory takes microseconds, hence the factor: 1500 ms
    // becomes 1500000. One reading serves both stamps, so they are equal in a new item.
    const std::string now =
        DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
    body["modifiedBy"] =
        Json::array({Json{{"user", Json{{"id", user->id.value_or("")}}}, {"createdAt", now}, {"updatedAt", now}}});
  }
  return body;
}

LineItemHandler::LineItemHandler(WorkspaceScreenContext context, platform::ProviderContainer& container,
                                 std::string assessmentId)
    : context_(std::move(context)), container_(container), assessmentId_(std::move(assessmentId)) {}

// The null parent makes it a top-level item: no "parentLineItem" key is sent.
platform::Future<void> LineItemHandler::addLineItem(LineItem item) {
  return create(context_, container_, assessmentId_, std::move(item), nullptr);
}

platform::Future<void> LineItemHandler::addChildLineItem(LineItem item, std::shared_ptr<LineItem> parent) {
  return create(context_, container_, assessmentId_, std::move(item), std::move(parent));
}

platform::Future<void> LineItemHandler::updateLineItem(std::shared_ptr<LineItem> item, Json patch) {
  return update(context_, container_, assessmentId_, std::move(item), std::move(patch));
}

platform::Future<void> LineItemHandler::deleteLineItem(std::shared_ptr<LineItem> item) {
  return remove(context_, container_, assessmentId_, std::move(item));
}

// Static, with all but the container passed by value, so the frame owns what it needs across the
// waits. The container stays a reference and must outlive the call.
platform::Future<void> LineItemHandler::create(WorkspaceScreenContext context, platform::ProviderContainer& container,
                                               std::string assessmentId, LineItem item,
                                               std::shared_ptr<LineItem> parent) {
  // Closes in every outcome, also when the screen went meanwhile.
  ProgressDialog progress = DialogHandler::showLoadingDialog(
      context, parent ? "Creating child line item..." : "Creating line item...", "Creating Scope of Work");
  // The steps run in their own coroutine so that the missing image, a refused request and a failed
  // reload all arrive in one future. The item is copied, not moved, because the success toast
  // still needs its description.
  platform::Future<void> creating = [](WorkspaceScreenContext context, platform::ProviderContainer& container,
                                       std::string assessmentId, LineItem item,
                                       std::shared_ptr<LineItem> parent) -> platform::Future<void> {
    const auto detail = assessmentDetailControllerProvider(assessmentId);
    // Read once, before the request: the image that gets the new item is also the one reloaded
    // afterwards, whatever is selected in between.
    const std::shared_ptr<AssessmentImage> image = container.read(detail).selectedImage;
    if (!image) throw platform::StateError("No image selected");
    const std::shared_ptr<User> user = container.read(signedInUserProvider);
    Json body = buildLineItemCreateData(item, user.get());
    body["assessmentImage"] = Json{{"id", image->id.value_or("")}};
    if (parent) body["parentLineItem"] = Json{{"id", parent->id.value_or("")}};

    platform::Future<LineItem> creating = workspace_requests::createLineItem(container, std::move(body));
    co_await creating;
    // Comes before the mounted check, since the item exists by now and other views must hear of it
    // even when this screen went.
    notifyLineItemsChanged(container, {.assessmentLists = true});
    // The image's state is the screen's; once it went there is nothing to reload.
    if (!context.mounted()) co_return;
    platform::Future<void> reloading = container.notifier(detail).selectImage(image, true);
    co_await reloading;
  }(context, container, std::move(assessmentId), item, std::move(parent));
  // With this option a cancellation comes back as the failure, so the test below can tell it from
  // a real error.
  const std::exception_ptr failure =
      co_await platform::failureOf(std::move(creating), platform::Cancellation::returned);
  // A cancelled creation ends without a log entry or a toast.
  if (platform::isCancellation(failure)) co_return;
  if (!failure) {
    progress.close();
    if (context.mounted()) {
      showInfoToast(*context.screen, "Scope of work " + quoted(item.description) + " created successfully");
    }
    co_return;
  }
  const std::string text = describeException(failure).text;
  logError("Error creating line item: " + text);
  progress.close();
  if (context.mounted()) showErrorToast(*context.screen, "Error creating line item: " + text);
}

// The item must not be null. Unlike the other two calls this one shows no progress dialog and
// hands its failure to the caller.
platform::Future<void> LineItemHandler::update(WorkspaceScreenContext context, platform::ProviderContainer& container,
                                               std::string assessmentId, std::shared_ptr<LineItem> item, Json patch) {
  platform::Future<void> saving =
      container.notifier(lineItemEditorProvider(assessmentId)).update(item->id.value_or(""), std::move(patch));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  if (!failure) {
    if (context.mounted()) showInfoToast(*context.screen, "Line item updated successfully");
    co_return;
  }
  if (context.mounted())
    showErrorToast(*context.screen, "Error updating line item: " + describeException(failure).text);
  // After the toast the error is thrown again, so the returned future fails and the caller can
  // tell that the patch wasn't saved.
  std::rethrow_exception(failure);
}

platform::Future<void> LineItemHandler::remove(WorkspaceScreenContext context, platform::ProviderContainer& container,
                                               std::string assessmentId, std::shared_ptr<LineItem> item) {
  // The fallback carries its own quotes to match a quoted description: the question ends in
  // "Roof"? or in "this item"?
  const std::string subject = item->description ? quoted(item->description) : "\"this item\"";
  platform::Future<bool> asking =
      DialogHandler::showConfirmationDialog(context, "Are you sure you want to delete " + subject + "?");
  // Anything but a yes stops here, before the progress dialog opens and before a request is sent.
  if (!co_await asking) co_return;
  ProgressDialog progress =
      DialogHandler::showLoadingDialog(context, "Deleting line item...", "Deleting Scope of Work");
  platform::Future<void> deleting = [](WorkspaceScreenContext context, platform::ProviderContainer& container,
                                       std::string assessmentId,
                                       std::shared_ptr<LineItem> item) -> platform::Future<void> {
    const auto detail = assessmentDetailControllerProvider(assessmentId);
    platform::Future<void> deleting = workspace_requests::deleteLineItem(container, item->id.value_or(""));
    co_await deleting;
    // Read after the deletion, unlike in create: the image to reload is the one selected by then,
    // and there may be none.
    const std::shared_ptr<AssessmentImage> image = container.read(detail).selectedImage;
    notifyLineItemsChanged(container, {.assessmentId = assessmentId, .assessmentLists = true});
    // The notice above has gone out already; only the reload needs an image and a live screen.
    if (!image || !context.mounted()) co_return;
    platform::Future<void> reloading = container.notifier(detail).selectImage(image, true);
    co_await reloading;
  }(context, container, std::move(assessmentId), std::move(item));
  const std::exception_ptr failure =
      co_await platform::failureOf(std::move(deleting), platform::Cancellation::returned);
  // Closed before the outcome is looked at, so success, failure and cancellation all pass through
  // here.
  progress.close();
  if (platform::isCancellation(failure) || !context.mounted()) co_return;
  if (!failure) {
    showInfoToast(*context.screen, "Line item deleted successfully");
    co_return;
  }
  showErrorToast(*context.screen, "Error deleting line item: " + describeException(failure).text);
}

}  // namespace tessarel
