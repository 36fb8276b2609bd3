/*
 * Opens the add and edit dialogs for line items and turns their answers into writes and refreshed
 * lists. An add goes from the dialog's callback into a coroutine that creates the item, hangs a
 * child under its parent, refreshes the tender's controller and announces the change. An edit
 * passes the controller's future back to the dialog instead. Both take the screen's cancellation
 * token before the dialog opens, and their callbacks check it before they touch the screen or the
 * container again.
 */
#include "app/screens/assessments/tender/tender_line_item_actions.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/screens/assessments/handlers/line_item_handler.h"
#include "app/screens/assessments/tender/tender_action_texts.h"
#include "app/screens/assessments/widgets/line_item_views/add_line_item_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/edit_line_item_dialog.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

namespace {

// The parent as the tree holds it now (the tab may have handed a filtered copy); a new list replaces the old one.
void appendChild(platform::ProviderContainer& container, const std::string& assessmentId, LineItem& given,
                 LineItem created) {
  // Stays the item the caller passed when that has no id, when the tree is not held or has no data
  // yet, or when the id is not found in it.
  LineItem* parent = &given;
  const auto tree = assessmentLineItemsProvider(assessmentId);
  if (given.id && container.exists(tree)) {
    if (const LineItemsGroupedData* data = container.read(tree).value()) {
      // The result is kept as a raw pointer beyond this block, so it relies on the tree still
      // owning the item; nothing below may suspend or change the tree before the last use of
      // parent.
      if (std::shared_ptr<LineItem> live = LineItemsComponents::findLineItemByUid(data->allItems, *given.id))
        parent = live.get();
    }
  }
  // The new child goes last: a parent with two children ends with three. When a live parent was
  // found, the passed copy keeps its old list.
  std::vector<std::shared_ptr<LineItem>> children = parent->childLineItems;
  children.push_back(std::make_shared<LineItem>(std::move(created)));
  parent->childLineItems = std::move(children);
}

}  // namespace

void addTenderLineItem(Gtk::Widget& screen, platform::ProviderContainer& container, std::string assessmentId,
                       std::optional<std::string> unitSystem, std::shared_ptr<LineItem> parent) {
  if (!container.notifier(tenderAssessmentControllerProvider(assessmentId)).current().assessment) return;
  const platform::CancellationToken token = platform::widgetScope(screen).token();
  showAddLineItemDialog(screen, container, std::move(unitSystem), parent,
                        [&screen, &container, assessmentId, parent, token](LineItem item) {
                          // Must come first: screen is held by reference and may be gone once the
                          // token is cancelled.
                          if (token.isCancelled()) return;
                          platform::spawn(
                              platform::widgetScope(screen),
                              createTenderLineItem(screen, token, container, assessmentId, std::move(item), parent));
                        });
}

platform::Future<void> createTenderLineItem(Gtk::Widget& screen, platform::CancellationToken token,
                                            platform::ProviderContainer& container, std::string assessmentId,
                                            LineItem item, std::shared_ptr<LineItem> parent) {
  // The lambda captures nothing and takes what it needs as parameters: a coroutine keeps its
  // parameters in its own frame, while captures would vanish with this temporary closure when the
  // statement ends. parent is copied, not moved, because the failure text below still depends on
  // it.
  platform::Future<void> attempt = [](Gtk::Widget& screen, platform::CancellationToken token,
                                      platform::ProviderContainer& container, std::string assessmentId, LineItem item,
                                      std::shared_ptr<LineItem> parent) -> platform::Future<void> {
    const std::shared_ptr<User> user = container.read(signedInUserProvider);
    Json body = buildLineItemCreateData(item, user.get());
    body["assessment"] = Json{{"id", assessmentId}};
    if (parent) body["parentLineItem"] = Json{{"id", parent->id.value_or("")}};
    platform::Future<LineItem> creating = workspace_requests::createLineItem(container, std::move(body));
    LineItem created = co_await creating;
    // The tender's controller goes with the screen; nothing is left to refresh.
    if (token.isCancelled()) co_return;
    if (parent) {
      // The parent shows its new child even while the refresh is slow.
      appendChild(container, assessmentId, *parent, std::move(created));
      // Announced before the refresh is awaited, with the child already in place; the later
      // announcement also sets assessmentLists.
      notifyLineItemsChanged(container, {});
    }
    platform::Future<void> refreshing =
        container.notifier(tenderAssessmentControllerProvider(assessmentId)).refreshLineItems();
    co_await refreshing;
    if (token.isCancelled()) co_return;
    notifyLineItemsChanged(container, {.assessmentLists = true});
    showInfoToast(screen, parent ? kChildLineItemAddedToast : kLineItemAddedToast);
  }(screen, token, container, std::move(assessmentId), std::move(item), parent);
  // The failure is collected as a value, cancellation included, so one place decides whether to
  // speak; a null pointer means success.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure) || token.isCancelled()) co_return;
  showErrorToast(screen, std::string(parent ? kChildLineItemAddFailedToastPrefix : kLineItemAddFailedToastPrefix) +
                             describeException(failure).text);
}

void editTenderLineItem(Gtk::Widget& screen, platform::ProviderContainer& container, std::string assessmentId,
                        std::optional<std::string> unitSystem, std::shared_ptr<LineItem> item) {
  // An item without an id cannot be named in the update, so no dialog opens for it.
  if (!item || !item->id) return;
  const platform::CancellationToken token = platform::widgetScope(screen).token();
  showEditLineItemDialog(screen, container, item, std::move(unitSystem),
                         [&container, assessmentId, token](const std::shared_ptr<const LineItem>& edited, Json patch) {
                           // The callback has to return a future, so a cancelled screen answers
                           // with one that failed with CancelledError and the controller is not
                           // called.
                           if (token.isCancelled()) {
                             return platform::Future<void>::failed(std::make_exception_ptr(platform::CancelledError()));
                           }
                           return container.notifier(tenderAssessmentControllerProvider(assessmentId))
                               .updateLineItem(edited->id.value_or(""), std::move(patch));
                         });
}

}  // namespace tessarel
