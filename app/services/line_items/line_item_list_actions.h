#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace tessarel {

// What the customer quote dialog reports once a quote was made: how its e-mail's compose view ended, none when it
// did not say.
struct LineItemCustomerQuoteResult {
  enum class MailOutcome { sent, scheduled, draftSaved, discarded, failed };
  std::optional<MailOutcome> mailOutcome;
};

// What the list's drops, moves and bulk actions need of the view that started them. An action outlives that view:
// it asks isShown() after each wait and touches nothing, the state included, once it is false.
class LineItemListActionHost {
 public:
  virtual ~LineItemListActionHost() = default;

  [[nodiscard]] virtual bool isShown() const = 0;
  [[nodiscard]] virtual HierarchicalLineItemsListState& state() = 0;
  // The view's container, where the actions find the signed-in user's client (they fail without one).
  [[nodiscard]] virtual platform::ProviderContainer& container() = 0;
  virtual void showSuccessToast(const std::string& message) = 0;
  virtual void showWarningToast(const std::string& message) = 0;
  virtual void showErrorToast(const std::string& message) = 0;
  virtual void showInfoToast(const std::string& message) = 0;
  // The delete question; true only for "Delete".
  [[nodiscard]] virtual platform::Future<bool> confirmDelete(std::string title, std::string message) = 0;
  // The parent the user picks for the selection, none when cancelled.
  [[nodiscard]] virtual platform::Future<std::optional<std::shared_ptr<LineItem>>> pickMoveTarget(
      std::vector<LineItemMoveTarget> targets, int selectedCount) = 0;
  // The owner's own delete, when it has one; none sends the DELETEs itself.
  [[nodiscard]] virtual std::optional<platform::Future<void>> deleteLineItems(std::vector<std::string> ids) = 0;
  // The quote dialogs for the selected ids: the customer quote made (none when cancelled), and whether a quote
  // request was made.
  [[nodiscard]] virtual platform::Future<std::optional<LineItemCustomerQuoteResult>> sendToCustomer(
      std::vector<std::string> ids) = 0;
  [[nodiscard]] virtual platform::Future<bool> requestQuote(std::vector<std::string> ids) = 0;
  // The owner reloads its items.
  virtual void lineItemsChanged() = 0;
  virtual void itemsDeleted() = 0;
  virtual void sentToCustomer() = 0;
  virtual void quoteRequested() = 0;
};

// One entry of the bulk bar's "Actions" menu; a divider has no value.
struct LineItemBulkMenuEntry {
  std::string label;
  std::string value;  // "request_quote", "send_to_customer", "move_to_parent", "delete"
  bool enabled = true;
  bool destructive = false;
  bool divider = false;

  bool operator==(const LineItemBulkMenuEntry&) const = default;
};

// Writable lists offer the quote entries (enabled only with an assessment id) and the move; a list whose owner takes
// deletions offers "Delete" in the error colour, after a divider when anything stands above it.
[[nodiscard]] std::vector<LineItemBulkMenuEntry> lineItemBulkMenuEntries(bool readOnly, bool hasAssessmentId,
                                                                         bool canDelete);

// The bar's count: "3 selected".
[[nodiscard]] std::string lineItemSelectedCountText(std::size_t count);

// The delete question for `rootCount` independent subtrees: "Delete line items" and "Are you sure you want to delete
// 1 line item and any nested items? This cannot be undone."
struct LineItemDeleteQuestion {
  std::string title;
  std::string message;
};
[[nodiscard]] LineItemDeleteQuestion lineItemDeleteQuestion(std::size_t rootCount);

// A drop before or after the target. Refused drops and stale targets end silently; a failure shows "Failed to
// reorder line items: " with the error. The owner reloads after success and after failure alike, as keys and parents
// set in memory may not be the server's.
[[nodiscard]] platform::Future<void> dropLineItemRelativeTo(std::shared_ptr<LineItemListActionHost> host,
                                                            std::shared_ptr<LineItem> dragged,
                                                            std::shared_ptr<LineItem> target,
                                                            LineItemDropPosition position);

// A drop onto the middle of the target: the group becomes its children, leaves the selection and the target opens.
// A failure shows "Failed to move line item: " with the error; the owner reloads either way.
[[nodiscard]] platform::Future<void> dropLineItemOnParent(std::shared_ptr<LineItemListActionHost> host,
                                                          std::shared_ptr<LineItem> dragged,
                                                          std::shared_ptr<LineItem> target);

// "Move to child of...": the user picks a parent outside the selected subtrees ("No available parent line items"
// when there is none), the selection moves under it after its children and the target opens; "Line items moved", or
// "Failed to move line items: " with the error. The owner reloads either way.
[[nodiscard]] platform::Future<void> moveSelectedLineItemsToParent(std::shared_ptr<LineItemListActionHost> host);

// The toast after a customer quote was made: "Quote created and email sending" (success) once its e-mail is sent or
// scheduled, "Quote created and email draft saved" for a draft, else "Quote created; email not sent" (both info).
struct LineItemQuoteToast {
  bool success = false;
  std::string message;

  bool operator==(const LineItemQuoteToast&) const = default;
};
[[nodiscard]] LineItemQuoteToast lineItemCustomerQuoteToast(const LineItemCustomerQuoteResult& result);

// "Send to Customer" and "Request Quote" (with an assessment id only): the dialog gets the ticked ids; once it made a
// quote the selection empties, the toast says so ("Quote request created" for a request) and the owner hears of it.
// A cancelled dialog changes nothing.
[[nodiscard]] platform::Future<void> sendSelectedLineItemsToCustomer(std::shared_ptr<LineItemListActionHost> host,
                                                                     bool hasAssessmentId);
[[nodiscard]] platform::Future<void> requestQuoteForSelectedLineItems(std::shared_ptr<LineItemListActionHost> host,
                                                                      bool hasAssessmentId);

// "Delete": asks, then deletes every ticked id (the owner's delete when it has one, else at most eight DELETEs at a
// time). Deleted ids leave the selection, failed ones stay ticked; "Line item deleted" ("Line items deleted"), or
// "Failed to delete line items: " with the first error. The owner reloads in every outcome once something was sent.
[[nodiscard]] platform::Future<void> deleteSelectedLineItems(std::shared_ptr<LineItemListActionHost> host);

}  // namespace tessarel
