/*
 * Runs a list's drops, moves, deletions and quote requests as coroutines on behalf of the host
 * that started them. An action takes what it needs from the selection state, waits for a dialog or
 * a write, and then checks that the view is still shown before touching state or toasts. The write
 * helpers fetch the client first, and their failures come back as values that the actions turn
 * into error toasts. The shared host pointer held by each coroutine keeps the host alive across
 * the waits.
 */
#include "app/services/line_items/line_item_list_actions.h"

#include <exception>
#include <utility>

#include "app/services/providers/line_item_list_moves.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

namespace {

using Items = HierarchicalLineItemsListState::Items;
using IdSet = HierarchicalLineItemsListState::IdSet;

std::string failureText(const std::exception_ptr& error) { return describeException(error).text; }

platform::Future<LineItemClient> clientOf(LineItemListActionHost& host) {
  return host.container().future(httpClientProvider);
}

// The arguments are taken by value so that the coroutine owns them while it waits. A failure to
// get the client leaves through the same future as a failed write, so the caller handles both
// alike.
platform::Future<void> writeSiblingDrop(std::shared_ptr<LineItemListActionHost> host, LineItemSiblingDrop drop) {
  platform::Future<LineItemClient> gettingClient = clientOf(*host);
  LineItemClient client = co_await gettingClient;
  co_await applySiblingDrop(std::move(client), std::move(drop));
}

platform::Future<void> writeMoveUnder(std::shared_ptr<LineItemListActionHost> host, Items moved,
                                      std::shared_ptr<LineItem> target) {
  platform::Future<LineItemClient> gettingClient = clientOf(*host);
  LineItemClient client = co_await gettingClient;
  co_await moveItemsToParent(std::move(client), std::move(moved), std::move(target));
}

// Never fails but for a cancellation: a failure before or during the deletes is the result's.
platform::Future<LineItemBulkDeleteResult> deleteAll(std::shared_ptr<LineItemListActionHost> host,
                                                     std::vector<std::string> ids) {
  LineItemBulkDeleteResult result;
  std::exception_ptr error;
  // The owner's delete has a single outcome for the whole batch, so all ids are reported as
  // deleted or all as failed. It gets a copy of the ids, because they are still needed for that
  // report.
  if (std::optional<platform::Future<void>> owners = host->deleteLineItems(ids)) {
    error = co_await platform::failureOf(std::move(*owners));
  } else {
    platform::Future<LineItemClient> gettingClient = clientOf(*host);
    // Waits for the outcome without giving the future away, so a missing client becomes the
    // result's error and a present one can be fetched from the same future below.
    error = co_await platform::failureOf(gettingClient);
    if (!error) {
      LineItemClient client = co_await gettingClient;
      // This call reports its own deleted and failed ids, so the assignments further down serve
      // only the owner's delete and a failed client lookup.
      co_return co_await deleteLineItemsBounded(std::move(client), std::move(ids));
    }
  }
  (error ? result.failed : result.deleted) = std::move(ids);
  // Stays null after a successful owner delete; the caller tells success from failure by this
  // field.
  result.firstError = error;
  co_return result;
}

}  // namespace

std::vector<LineItemBulkMenuEntry> lineItemBulkMenuEntries(bool readOnly, bool hasAssessmentId, bool canDelete) {
  std::vector<LineItemBulkMenuEntry> entries;
  if (!readOnly) {
    entries.push_back({"Request Quote", "request_quote", hasAssessmentId});
    entries.push_back({"Send to Customer", "send_to_customer", hasAssessmentId});
    entries.push_back({"Move to child of...", "move_to_parent"});
  }
  if (canDelete) {
    if (!entries.empty()) entries.push_back({.divider = true});
    entries.push_back({"Delete", "delete", true, true});
  }
  return entries;
}

std::string lineItemSelectedCountText(std::size_t count) { return std::to_string(count) + " selected"; }

LineItemDeleteQuestion lineItemDeleteQuestion(std::size_t rootCount) {
  std::string message = "Are you sure you want to delete " + std::to_string(rootCount) + " " +
                        (rootCount == 1 ? "line item" : "line items");
  // A count of 2 reads "2 line items and any nested items", while 0 reads "0 line items" and omits
  // the nested part.
  if (rootCount >= 1) message += " and any nested items";
  return {"Delete line items", message + "? This cannot be undone."};
}

platform::Future<void> dropLineItemRelativeTo(std::shared_ptr<LineItemListActionHost> host,
                                              std::shared_ptr<LineItem> dragged, std::shared_ptr<LineItem> target,
                                              LineItemDropPosition position) {
  if (!dragged || !target) co_return;
  // Worked out before the first wait, so the write runs from this plan alone and does not read the
  // view's state while the view may be closing.
  std::optional<LineItemSiblingDrop> drop = host->state().siblingDropFor(dragged, *target, position);
  if (!drop) co_return;
  // Turning the exception into a value lets success and failure both run on to the owner's reload
  // at the end.
  std::exception_ptr error = co_await platform::failureOf(writeSiblingDrop(host, std::move(*drop)));
  if (!host->isShown()) co_return;
  if (error) {
    host->showErrorToast("Failed to reorder line items: " + failureText(error));
  } else {
    host->state().requestRebuild();
  }
  host->lineItemsChanged();
}

platform::Future<void> dropLineItemOnParent(std::shared_ptr<LineItemListActionHost> host,
                                            std::shared_ptr<LineItem> dragged, std::shared_ptr<LineItem> target) {
  if (!dragged || !target || !host->state().canDropOnParent(dragged, *target)) co_return;
  Items group = host->state().dragGroupFor(dragged);
  // The group and the target are passed as copies, since the success branch still needs them once
  // the write is done.
  std::exception_ptr error = co_await platform::failureOf(writeMoveUnder(host, group, target));
  if (!host->isShown()) co_return;
  if (error) {
    host->showErrorToast("Failed to move line item: " + failureText(error));
  } else {
    host->state().showMovedUnder(group, std::string(lineItemIdOf(*target)), false);
  }
  host->lineItemsChanged();
}

platform::Future<void> moveSelectedLineItemsToParent(std::shared_ptr<LineItemListActionHost> host) {
  if (!host->state().hasSelection()) co_return;
  // A copy of the selection as it is now. The targets, the count shown in the picker and the items
  // moved all derive from this one set, even if ticks change while the picker is open.
  const IdSet selected = host->state().selectedIdSet();
  std::vector<LineItemMoveTarget> targets = host->state().availableMoveTargets(selected);
  if (targets.empty()) {
    host->showWarningToast("No available parent line items");
    co_return;
  }
  std::optional<std::shared_ptr<LineItem>> chosen =
      co_await host->pickMoveTarget(std::move(targets), static_cast<int>(selected.size()));
  // The outer optional is empty when the user cancels; a null item inside it ends the action too,
  // as it is dereferenced below.
  if (!chosen || !*chosen || !host->isShown()) co_return;
  // Looked up only after the picker closes, so the ids chosen earlier are matched against the
  // items the state holds by then.
  Items moved = host->state().rootSelectedItems(selected);
  std::exception_ptr error = co_await platform::failureOf(writeMoveUnder(host, moved, *chosen));
  if (!host->isShown()) co_return;
  if (error) {
    host->showErrorToast("Failed to move line items: " + failureText(error));
  } else {
    host->state().showMovedUnder(moved, std::string(lineItemIdOf(**chosen)), true);
    host->showSuccessToast("Line items moved");
  }
  host->lineItemsChanged();
}

platform::Future<void> deleteSelectedLineItems(std::shared_ptr<LineItemListActionHost> host) {
  if (!host->state().hasSelection()) co_return;
  std::vector<std::string> ids = host->state().selectedIds();
  const IdSet selected(ids.begin(), ids.end());
  // Roots are counted for the wording only, while the delete receives every ticked id. A parent
  // ticked together with its child is two ids but one root, so the question and the success toast
  // both speak of one line item.
  const std::size_t roots = host->state().rootSelectedItems(selected).size();
  LineItemDeleteQuestion question = lineItemDeleteQuestion(roots);
  const bool confirmed = co_await host->confirmDelete(std::move(question.title), std::move(question.message));
  if (!confirmed || !host->isShown()) co_return;
  LineItemBulkDeleteResult result = co_await deleteAll(host, std::move(ids));
  if (!host->isShown()) co_return;
  // Comes before the error test because a batch can succeed in part: if 2 of 5 ids fail, the 3
  // deleted ones leave the selection and the 2 stay ticked. The ids were moved into the delete, so
  // only the result can be used here.
  host->state().deselect(IdSet(result.deleted.begin(), result.deleted.end()));
  if (result.firstError) {
    host->showErrorToast("Failed to delete line items: " + failureText(result.firstError));
  } else {
    host->showSuccessToast(roots == 1 ? "Line item deleted" : "Line items deleted");
  }
  host->itemsDeleted();
}

LineItemQuoteToast lineItemCustomerQuoteToast(const LineItemCustomerQuoteResult& result) {
  using Outcome = LineItemCustomerQuoteResult::MailOutcome;
  if (result.mailOutcome == Outcome::sent || result.mailOutcome == Outcome::scheduled) {
    return {true, "Quote created and email sending"};
  }
  if (result.mailOutcome == Outcome::draftSaved) return {false, "Quote created and email draft saved"};
  // Discarded and failed mails end here, and so does a missing outcome, since an empty optional
  // compares unequal to the values tested above.
  return {false, "Quote created; email not sent"};
}

platform::Future<void> sendSelectedLineItemsToCustomer(std::shared_ptr<LineItemListActionHost> host,
                                                       bool hasAssessmentId) {
  if (!hasAssessmentId) co_return;
  std::optional<LineItemCustomerQuoteResult> made = co_await host->sendToCustomer(host->state().selectedIds());
  if (!made || !host->isShown()) co_return;
  host->state().clearSelection();
  // The selection is already cleared by now whatever became of the e-mail, because the quote
  // exists in each of these cases; the outcome decides only the kind of toast and its text.
  const LineItemQuoteToast toast = lineItemCustomerQuoteToast(*made);
  if (toast.success) {
    host->showSuccessToast(toast.message);
  } else {
    host->showInfoToast(toast.message);
  }
  host->sentToCustomer();
}

platform::Future<void> requestQuoteForSelectedLineItems(std::shared_ptr<LineItemListActionHost> host,
                                                        bool hasAssessmentId) {
  if (!hasAssessmentId) co_return;
  const bool made = co_await host->requestQuote(host->state().selectedIds());
  // A declined request leaves before the selection is cleared, so the ticks remain. If the view
  // has gone, neither its state nor its owner is told, even though the request was made.
  if (!made || !host->isShown()) co_return;
  host->state().clearSelection();
  host->showSuccessToast("Quote request created");
  host->quoteRequested();
}

}  // namespace tessarel
