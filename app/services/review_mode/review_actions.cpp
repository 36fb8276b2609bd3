/*
 * Carries out the approval actions of a review view. Each entry point builds a list of edits,
 * starts sendApprovals with it and waits in reportFailure, which turns an error into a toast with
 * that action's opening words. The coroutines share the host through a shared_ptr, which keeps it
 * alive across the waits, but its view may be gone by then, hence the repeated isShown() checks.
 */
#include "app/services/review_mode/review_actions.h"

#include <exception>
#include <utility>

#include "app/services/providers/line_item_list_moves.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

namespace {

// Sends the edits (none: nothing) and refreshes; the client's own failure counts as the edit's.
platform::Future<void> sendApprovals(std::shared_ptr<ReviewActionHost> host, std::vector<Json> edits) {
  if (edits.empty()) co_return;
  platform::Future<LineItemClient> gettingClient = host->container().future(httpClientProvider);
  LineItemClient client = co_await gettingClient;
  // The view may have closed while the client was awaited; in that case the edits are not sent at
  // all.
  if (!host->isShown()) co_return;
  co_await sendLineItemEdits(std::move(client), std::move(edits));
  // A failed send throws out of the co_await above, so the refresh runs only after a successful
  // one.
  if (host->isShown()) host->refreshLineItems();
}

platform::Future<void> reportFailure(std::shared_ptr<ReviewActionHost> host, platform::Future<void> sending,
                                     std::string opening) {
  std::exception_ptr error = co_await platform::failureOf(std::move(sending));
  // A cancellation ends silently, and isShown() is asked only after the wait, when its answer
  // counts.
  if (error && !platform::isCancellation(error) && host->isShown())
    host->showErrorToast(opening + describeException(error).text);
}

}  // namespace

platform::Future<void> setItemReviewedWithToast(std::shared_ptr<ReviewActionHost> host, std::shared_ptr<LineItem> item,
                                                bool approved) {
  if (!item) co_return;
  Json edit = Json::object();
  edit["uid"] = std::string(lineItemIdOf(*item));
  edit["approved"] = approved;
  std::vector<Json> edits{std::move(edit)};
  // `host` is copied into both calls because each coroutine keeps it for its own checks.
  co_await reportFailure(host, sendApprovals(host, std::move(edits)),
                         std::string("Failed to ") + (approved ? "mark" : "unmark") + " item: ");
}

platform::Future<void> setGroupReviewedWithToast(std::shared_ptr<ReviewActionHost> host,
                                                 std::shared_ptr<LineItem> group, bool approved) {
  if (!group) co_return;
  std::vector<Json> edits = reviewApprovalEdits(reviewableItemsInGroup(*group), approved);
  co_await reportFailure(host, sendApprovals(host, std::move(edits)),
                         std::string("Failed to ") + (approved ? "approve" : "unapprove") + " group: ");
}

platform::Future<void> markReviewedAndNextWithToast(std::shared_ptr<ReviewActionHost> host, ReviewStep step,
                                                    std::vector<ReviewStep> steps) {
  // The next step shows while the approvals are on their way.
  if (std::optional<std::string> next = nextUnreviewedStepAfter(steps, step.id); next && host->isShown()) {
    // The step is not moved back if the approvals then fail; only the toast tells of it.
    host->controller().goTo(std::move(*next));
  }
  // `step` is this coroutine's own copy, so the edits still concern the step just left, wherever
  // the controller stands now.
  std::vector<Json> edits = reviewApprovalEdits(step.reviewable, true);
  co_await reportFailure(host, sendApprovals(host, std::move(edits)), "Failed to mark reviewed: ");
}

platform::Future<void> unmarkReviewedWithToast(std::shared_ptr<ReviewActionHost> host, ReviewStep step) {
  std::vector<Json> edits = reviewApprovalEdits(step.reviewable, false);
  co_await reportFailure(host, sendApprovals(host, std::move(edits)), "Failed to unmark reviewed: ");
}

}  // namespace tessarel
