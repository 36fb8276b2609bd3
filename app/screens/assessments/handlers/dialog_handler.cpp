/*
 * Opens the workspace's dialogs and runs the requests that follow from them. The void show methods
 * check that the screen is still there, gather the inputs and spawn a static coroutine or the
 * dialog itself on the handler's scope. Create and edit give their dialog a `save` callback, whose
 * request is also handed to the application's SaveScope; delete and the authenticity decisions
 * stay on the handler's scope. The request flows wrap their steps in an inner coroutine and take
 * its failure as a value, then choose between a toast, a log entry and a rethrow. Because the
 * screen can go during any wait, they ask `mounted()` again before they use it.
 */
#include "app/screens/assessments/handlers/dialog_handler.h"

#include <glib.h>
#include <gtkmm/widget.h>

#include <utility>

#include "app/screens/assessments/dialogs/code_compliance_dialog.h"
#include "app/screens/assessments/dialogs/damage_details_dialog.h"
#include "app/screens/assessments/dialogs/image_authenticity_dialog.h"
#include "app/screens/assessments/handlers/data_converter.h"
#include "app/screens/assessments/widgets/image_views/damage_item_input_dialog.h"
#include "app/screens/assessments/widgets/image_views/delete_damage_item_dialog.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

// An unset value becomes an explicit null, so its key still stands in the body. `wire` is ignored
// then, which lets callers pass an empty view.
Json optionalWire(bool set, std::string_view wire) { return set ? Json(std::string(wire)) : Json(nullptr); }

// Also the source of the entry's fields in createDamageItem, so that a new and an edited item
// encode them alike.
Json updateBody(const DamageItemData& data) {
  Json body = Json::object();
  body["name"] = data.name;
  body["description"] = data.description;
  body["damageType"] = std::string(data.damageType.toJson());
  body["damageCause"] =
      optionalWire(data.damageCause.has_value(), data.damageCause ? data.damageCause->toJson() : std::string_view());
  body["severity"] = data.severity;
  // Missing materials go out as an empty text, unlike a missing cause or payout type, which goes
  // out as null.
  body["materials"] = data.materials.value_or("");
  body["policyPayoutType"] = optionalWire(data.policyPayoutType.has_value(),
                                          data.policyPayoutType ? data.policyPayoutType->toJson() : std::string_view());
  return body;
}

// The first item with the id, or null. An empty id finds nothing, null entries are passed over,
// and an item without an id equals no text.
std::shared_ptr<DamageItem> itemOfTag(const std::vector<std::shared_ptr<DamageItem>>& items, const std::string& id) {
  for (const auto& item : items) {
    if (item && !id.empty() && item->id == id) return item;
  }
  return nullptr;
}

// The selected image again, forced, or the whole assessment when none is selected.
platform::Future<void> refreshWorkspace(platform::ProviderContainer& container, std::string assessmentId) {
  const auto detail = assessmentDetailControllerProvider(assessmentId);
  AssessmentDetailController& controller = container.notifier(detail);
  // The local takes its own share of the image before the call, so it does not depend on the state
  // still holding it while the selection is loaded again.
  if (std::shared_ptr<AssessmentImage> image = container.read(detail).selectedImage) {
    return controller.selectImage(std::move(image), true);
  }
  return controller.refresh();
}

// Makes texts comparable whatever their case, beyond ASCII too: "Straße" and "STRASSE" both become
// "strasse". The text must be valid UTF-8. GLib allocates the result, so it is copied into the
// string before g_free releases it.
std::string folded(const std::string& text) {
  gchar* made = g_utf8_casefold(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = made ? made : "";
  g_free(made);
  return result;
}

}  // namespace

// `work_` reads the token from `context_`, not from the parameter, which has been moved from by
// then. This relies on `context_` being declared before `work_` in the class, as members are
// initialised in the order of their declaration.
DialogHandler::DialogHandler(WorkspaceScreenContext context, platform::ProviderContainer& container,
                             std::string assessmentId)
    : context_(std::move(context)),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      work_(std::make_shared<platform::CancellationScope>(
          std::initializer_list<platform::CancellationToken>{context_.token})) {}

ProgressDialog DialogHandler::showLoadingDialog(const WorkspaceScreenContext& context, std::string message,
                                                std::string title) {
  if (!context.mounted()) return ProgressDialog();
  return showProgressDialog(*context.screen, {.title = std::move(title), .message = std::move(message)});
}

platform::Future<bool> DialogHandler::showConfirmationDialog(WorkspaceScreenContext context, std::string message) {
  if (!context.mounted()) co_return false;
  platform::Future<bool> asking = confirm(*context.screen, {.title = "Delete Scope of Work",
                                                            .message = std::move(message),
                                                            .confirmLabel = "Delete",
                                                            .destructive = true,
                                                            .filledConfirm = true,
                                                            .name = "delete_scope_of_work"});
  const bool answer = co_await asking;
  // The screen may have gone while the question was open, so even a "Delete" counts only if it is
  // still there. Callers can act on true without asking again, up to their next wait.
  co_return answer&& context.mounted();
}

void DialogHandler::showCodeComplianceDialog() {
  if (!context_.mounted()) return;
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  if (!state.selectedImage) return;
  // The qualified name picks the free function; without it the lookup would find this member,
  // which has the same name.
  platform::spawn(*work_, tessarel::showCodeComplianceDialog(
                              *context_.screen, {.damageItems = state.damageItems, .lineItems = state.lineItems}));
}

void DialogHandler::showDamageItemInputDialog(std::vector<double> boundingBox, std::function<void()> onCreated,
                                              std::shared_ptr<AssessmentImage> image) {
  if (!context_.mounted()) return;
  // The flow is static and gets the context, the id and the box as its own values, so it does not
  // reach into the handler after a wait. Only the container is passed by reference.
  platform::spawn(*work_, askThenCreate(context_, container_, assessmentId_, std::move(boundingBox), std::move(image),
                                        std::move(onCreated)));
}

void DialogHandler::showEditDamageItemDialog(std::vector<std::shared_ptr<DamageItem>> items,
                                             std::function<void()> onDone, const DamageTag& tag) {
  // Looked up before the dialog opens, since the dialog is given the item to edit. The delete flow
  // needs only the tag for its question and looks its item up after the answer.
  std::shared_ptr<DamageItem> item = itemOfTag(items, tag.id);
  if (!item || !context_.mounted()) return;
  platform::spawn(*work_, askThenUpdate(context_, container_, assessmentId_, std::move(item), std::move(onDone)));
}

void DialogHandler::showDeleteDamageItemDialog(std::vector<std::shared_ptr<DamageItem>> items,
                                               std::function<void()> onDeleted, const DamageTag& tag) {
  if (!context_.mounted()) return;
  platform::spawn(*work_,
                  deleteDamageItem(context_, container_, assessmentId_, std::move(items), tag, std::move(onDeleted)));
}

void DialogHandler::showImageAuthenticityDialog(const ImageData& data, std::shared_ptr<AssessmentImage> image) {
  if (!context_.mounted()) return;
  ImageAuthenticityDialogInputs inputs;
  inputs.authenticity = data.authenticity;
  inputs.isVerified = data.isChecked;
  inputs.uploadedBy = "User";
  inputs.uploadDate = data.date;
  // The decisions run on after the dialog closed, each as its own work.
  const auto decide = [context = context_, &container = container_, assessmentId = assessmentId_, image,
                       work = work_](bool authentic) {
    // Runs when a button is pressed, long after this method returned, hence the copies in the
    // capture. `work` goes along a second time as an argument, because the decision spawns its
    // image reload on the same scope.
    platform::spawn(*work, decideAuthenticity(context, container, assessmentId, image, authentic, work));
  };
  inputs.onVerify = [decide] { decide(true); };
  inputs.onFlag = [decide] { decide(false); };
  platform::spawn(*work_, tessarel::showImageAuthenticityDialog(*context_.screen, std::move(inputs)));
}

void DialogHandler::showDamageDetailsDialog(const DamageTag& tag) {
  if (!context_.mounted()) return;
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  DamageDetailsDialogInputs inputs;
  inputs.title = tag.name;
  inputs.damageType = tag.damageType;
  inputs.severity = tag.severity;
  inputs.description = tag.description;
  inputs.confidence = 0.85;
  // Folded once ahead of the loop, as it is the same for each line item.
  const std::string name = folded(tag.name);
  for (std::size_t index = 0; index < state.lineItems.size(); ++index) {
    const std::shared_ptr<LineItem>& item = state.lineItems[index];
    if (!item || !item->description) continue;
    // A tag named "Roof Leak" takes in a line item described as "Repair roof leak at ridge", as
    // both sides are folded before the search.
    if (folded(*item->description).find(name) == std::string::npos) continue;
    // The index is the position in the state's whole list, not among the matches: hits at
    // positions 1 and 4 keep 1 and 4. An item without a cost is listed with 0.0.
    inputs.lineItems.push_back(
        {.index = static_cast<int>(index), .description = *item->description, .cost = item->cost().value_or(0.0)});
  }
  platform::spawn(*work_, tessarel::showDamageDetailsDialog(*context_.screen, std::move(inputs)));
}

platform::Future<void> DialogHandler::askThenCreate(WorkspaceScreenContext context,
                                                    platform::ProviderContainer& container, std::string assessmentId,
                                                    std::vector<double> boundingBox,
                                                    std::shared_ptr<AssessmentImage> image,
                                                    std::function<void()> onCreated) {
  // The box is copied here, not moved, because the `save` callback below captures it as well.
  DamageItemInputDialogInputs inputs{.boundingBox = boundingBox};
  // The save is the application's once confirmed: it ends on the server whatever becomes of the dialog or the screen.
  inputs.save = [context, &container, assessmentId, boundingBox, image, onCreated](DamageItemData data) {
    // Built before `data` is moved into the request, which would leave the name unusable.
    const std::string what = "creating damage item \"" + data.name + "\"";
    platform::Future<void> creating =
        createDamageItem(context, container, assessmentId, std::move(data), boundingBox, image, onCreated);
    // The scope and the dialog get the same future: the scope sees the save through, and the
    // dialog learns from it whether the entry was stored or has to stay open.
    platform::SaveScope::application().run(what, creating);
    return creating;
  };
  platform::Future<std::optional<DamageItemData>> asking =
      tessarel::showDamageItemInputDialog(*context.screen, container, std::move(inputs));
  // The answer is dropped on purpose: a confirmed entry has already gone through `save`, and a
  // cancel leaves nothing to do.
  co_await asking;
}

platform::Future<void> DialogHandler::askThenUpdate(WorkspaceScreenContext context,
                                                    platform::ProviderContainer& container, std::string assessmentId,
                                                    std::shared_ptr<DamageItem> item, std::function<void()> onDone) {
  DamageItemInputDialogInputs inputs{.damageItem = item};
  // Works like the callback in askThenCreate. The captured `item` keeps the edited item alive
  // until its request, even if a reload replaces the state's list in the meantime.
  inputs.save = [context, &container, assessmentId, item, onDone](DamageItemData data) {
    const std::string what = "updating damage item \"" + data.name + "\"";
    platform::Future<void> updating = updateDamageItem(context, container, assessmentId, std::move(data), item, onDone);
    platform::SaveScope::application().run(what, updating);
    return updating;
  };
  platform::Future<std::optional<DamageItemData>> asking =
      tessarel::showDamageItemInputDialog(*context.screen, container, std::move(inputs));
  co_await asking;
}

platform::Future<void> DialogHandler::createDamageItem(WorkspaceScreenContext context,
                                                       platform::ProviderContainer& container, std::string assessmentId,
                                                       DamageItemData data, std::vector<double> boundingBox,
                                                       std::shared_ptr<AssessmentImage> image,
                                                       std::function<void()> onCreated) {
  // The screen's window hears how it ended, also once the screen went.
  const ToastPlace window = context.mounted() ? ToastPlace(*context.screen) : ToastPlace();
  // The lambda captures nothing and gets all it needs as parameters. Parameters are kept in the
  // coroutine's frame, whereas captures would live in the lambda object, a temporary that is gone
  // after this statement while the coroutine may still be waiting.
  platform::Future<void> attempt = [](WorkspaceScreenContext context, platform::ProviderContainer& container,
                                      std::string assessmentId, DamageItemData data, std::vector<double> boundingBox,
                                      std::shared_ptr<AssessmentImage> image, std::function<void()> onCreated,
                                      ToastPlace window) -> platform::Future<void> {
    Json body = Json::object();
    body["assessmentImage"] = Json{{"id", image ? image->id.value_or("") : ""}};
    body["boundingBox"] = boundingBox;
    // updateBody only reads `data`, whose name the success toast needs after the request. A new
    // item adds to these fields its image, its box and the checked mark, which an edit does not
    // send.
    const Json fields = updateBody(data);
    body["damageType"] = fields["damageType"];
    body["damageCause"] = fields["damageCause"];
    body["name"] = fields["name"];
    body["description"] = fields["description"];
    body["severity"] = fields["severity"];
    body["materials"] = fields["materials"];
    body["policyPayoutType"] = fields["policyPayoutType"];
    body["isChecked"] = true;
    platform::Future<DamageItem> creating = workspace_requests::createDamageItem(container, std::move(body));
    // The created item itself is not used; the reload below brings it in. A failed request throws
    // here and so skips the reload, the toast and `onCreated`.
    co_await creating;
    // Only the reload depends on the screen. The toast goes to the window and the callback runs
    // either way.
    if (context.mounted()) {
      platform::Future<void> reloading =
          container.notifier(assessmentDetailControllerProvider(assessmentId)).selectImage(image, true);
      co_await reloading;
    }
    showInfoToast(window, "Damage item \"" + data.name + "\" created successfully");
    if (onCreated) onCreated();
  }(std::move(context), container, std::move(assessmentId), std::move(data), std::move(boundingBox), std::move(image),
                                                         std::move(onCreated), window);
  // Takes the failure as a value, cancellations included; the isCancellation test below relies on
  // that.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A cancellation is neither logged nor shown, but still reaches the rethrow, so that the dialog
  // does not take the entry for stored.
  if (!platform::isCancellation(failure)) {
    logError("Error creating issue: " + describeException(failure).text);
    showErrorToast(window, "Error creating issue: " + describeException(failure).text);
  }
  // The dialog stays open with the entry for another try.
  std::rethrow_exception(failure);
}

platform::Future<void> DialogHandler::updateDamageItem(WorkspaceScreenContext context,
                                                       platform::ProviderContainer& container, std::string assessmentId,
                                                       DamageItemData data, std::shared_ptr<DamageItem> item,
                                                       std::function<void()> onDone) {
  // Taken before `context` is moved into the attempt, and kept out here as well, because the error
  // toast after the attempt needs it.
  const ToastPlace window = context.mounted() ? ToastPlace(*context.screen) : ToastPlace();
  platform::Future<void> attempt = [](WorkspaceScreenContext context, platform::ProviderContainer& container,
                                      std::string assessmentId, DamageItemData data, std::shared_ptr<DamageItem> item,
                                      std::function<void()> onDone, ToastPlace window) -> platform::Future<void> {
    platform::Future<DamageItem> updating =
        workspace_requests::updateDamageItem(container, item->id.value_or(""), updateBody(data));
    co_await updating;
    // The refresh comes before the toast, so the workspace has been reloaded by the time success
    // is announced.
    if (context.mounted()) {
      platform::Future<void> refreshing = refreshWorkspace(container, assessmentId);
      co_await refreshing;
    }
    showInfoToast(window, "Damage item \"" + data.name + "\" updated successfully");
    // Unlike `onCreated` in createDamageItem, this callback is skipped once the screen went, which
    // may have happened during the refresh.
    if (onDone && context.mounted()) onDone();
  }(std::move(context), container, std::move(assessmentId), std::move(data), std::move(item), std::move(onDone),
                                                                                       window);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (!platform::isCancellation(failure)) {
    logError("Error updating issue: " + describeException(failure).text);
    showErrorToast(window, "Error updating issue: " + describeException(failure).text);
  }
  // As in createDamageItem, the dialog waits on this future and must see it fail, also after a
  // cancellation.
  std::rethrow_exception(failure);
}

platform::Future<void> DialogHandler::deleteDamageItem(WorkspaceScreenContext context,
                                                       platform::ProviderContainer& container, std::string assessmentId,
                                                       std::vector<std::shared_ptr<DamageItem>> items, DamageTag tag,
                                                       std::function<void()> onDeleted) {
  platform::Future<bool> asking = tessarel::showDeleteDamageItemDialog(*context.screen, tag);
  // The answer is awaited first and the screen checked after it, so a confirmation that arrives
  // once the screen went deletes nothing.
  if (!co_await asking || !context.mounted()) co_return;
  const std::shared_ptr<DamageItem> item = itemOfTag(items, tag.id);
  if (!item) co_return;
  // A lambda without captures, for the same reason as in createDamageItem. `context` is copied,
  // not moved, since the error toast below still uses it.
  platform::Future<void> attempt = [](WorkspaceScreenContext context, platform::ProviderContainer& container,
                                      std::string assessmentId, std::shared_ptr<DamageItem> item,
                                      std::function<void()> onDeleted) -> platform::Future<void> {
    platform::Future<void> deleting = workspace_requests::deleteDamageItem(container, item->id.value_or(""));
    co_await deleting;
    // The item is already deleted at this point; without the screen only the refresh, the toast
    // and `onDeleted` fall away.
    if (!context.mounted()) co_return;
    platform::Future<void> refreshing = refreshWorkspace(container, assessmentId);
    co_await refreshing;
    // Asked again because the refresh was another wait, and the toast below dereferences the
    // screen.
    if (!context.mounted()) co_return;
    showInfoToast(*context.screen, "Issue deleted successfully");
    if (onDeleted) onDeleted();
  }(context, container, std::move(assessmentId), item, std::move(onDeleted));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // Nothing is rethrown, unlike after a create or an update: no dialog is waiting with an entry to
  // take back, so the flow ends with the toast.
  if (!failure || platform::isCancellation(failure) || !context.mounted()) co_return;
  showErrorToast(*context.screen, "Error deleting issue: " + describeException(failure).text);
}

platform::Future<void> DialogHandler::decideAuthenticity(WorkspaceScreenContext context,
                                                         platform::ProviderContainer& container,
                                                         std::string assessmentId,
                                                         std::shared_ptr<AssessmentImage> image, bool authentic,
                                                         std::shared_ptr<const platform::CancellationScope> work) {
  // `work` travels as a shared pointer in the coroutine's parameters, which keeps the scope alive
  // until the reload is spawned on it, even if the handler is gone by then.
  platform::Future<void> attempt =
      [](WorkspaceScreenContext context, platform::ProviderContainer& container, std::string assessmentId,
         std::shared_ptr<AssessmentImage> image, bool authentic,
         std::shared_ptr<const platform::CancellationScope> work) -> platform::Future<void> {
    // The score and the checked mark change together in one request, so a flagged image also loses
    // an earlier verification.
    const Json body = authentic ? Json{{"authenticity", 100.0}, {"isChecked", true}}
                                : Json{{"authenticity", 0.0}, {"isChecked", false}};
    platform::Future<AssessmentImage> updating =
        workspace_requests::updateAssessmentImage(container, image->id.value_or(""), body);
    co_await updating;
    if (!context.mounted()) co_return;
    // The toast does not wait for the reload.
    platform::spawn(*work,
                    container.notifier(assessmentDetailControllerProvider(assessmentId)).selectImage(image, true));
    showInfoToast(*context.screen, authentic ? "Image verified as authentic" : "Image flagged as suspicious");
  }(context, container, std::move(assessmentId), std::move(image), authentic, std::move(work));
  // Covers the request but not the outcome of the reload, which was spawned as work of its own. A
  // reload that fails later therefore does not turn a stored decision into an error toast.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure) || !context.mounted()) co_return;
  showErrorToast(*context.screen, std::string(authentic ? "Error verifying image: " : "Error flagging image: ") +
                                      describeException(failure).text);
}

}  // namespace tessarel
