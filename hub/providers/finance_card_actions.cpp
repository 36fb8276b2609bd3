/*
 * Carries a finance card's write from the press to its toast. start() raises the running flag and
 * hands flow() to the application's saves scope; flow() awaits the subclass's perform(), lowers
 * the flag and turns a failure into a log line and a toast. Both perform() bodies take the same
 * path: get the client, send through sendOnce with a check that reads the server afresh after a
 * lost answer, publish the change, then show a toast if a card is still bound. A normal return
 * with no result stored means that check found the write done.
 */
#include "hub/providers/finance_card_actions.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/order_pool_consolidation.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// Reads the list again rather than from the cache, which may still show the state before the
// write. An id missing from the list gives false, as does one still at "DRAFT"; a report at any
// other status counts as issued.
Future<bool> reportIssued(platform::ProviderContainer* container, std::string reportId) {
  Future<std::vector<CadixFinanceReport>> reading = container->refresh(cadixFinanceReportsProvider);
  const std::vector<CadixFinanceReport> reports = co_await reading;
  const auto found = std::ranges::find(reports, reportId, &CadixFinanceReport::id);
  co_return found != reports.end() && found->status != "DRAFT";
}

}  // namespace

Future<void> FinanceCardAction::start(std::string what) {
  // A press during a run gets a future that is already ready, so its caller cannot tell it from a
  // finished run.
  if (running_) return Future<void>::ready();
  // Raised before changed(), so listeners told there already read running() as true and a press
  // made from one of them is dropped.
  running_ = true;
  changed();
  Future<void> started = flow(self<FinanceCardAction>());
  platform::SaveScope::application().run(std::move(what), started);
  hold(started);
  return started;
}

// Takes a shared pointer by value so the coroutine frame itself owns the action across each
// suspension.
Future<void> FinanceCardAction::flow(std::shared_ptr<FinanceCardAction> self) {
  Future<void> performing = self->perform();
  // The failure comes back as a value, null on success, so the next line lowers the flag on both
  // paths. Cancellations are returned here too, which is why they are sorted out below.
  const std::exception_ptr failure = co_await platform::failureOf(performing, platform::Cancellation::returned);
  self->running_ = false;
  if (failure) {
    // A cancelled run is not a failed request: it goes on to whoever awaits the flow, with no log
    // line and no failure toast.
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError(self->failureLog(text));
    // A lost answer's text says what the read after it found.
    const std::optional<std::string> lost = unconfirmedText(failure);
    // The lost-answer text becomes the whole toast, with an empty subtitle; other errors get the
    // subclass's title and the error's text.
    CadixToastEvent toast = lost ? CadixToastEvent{*lost, ""} : self->failureToast(text);
    if (self->bound()) showCadixToast(self->container(), std::move(toast.title), std::move(toast.subtitle));
  }
  // Comes after the flag is lowered, so a card that redraws on it shows its idle label again.
  self->changed();
}

CadixToastEvent orderPoolConsolidatedToast(const CadixOrderPoolGroup& group) {
  if (group.alreadyConsolidated) {
    return {"Consolidation already prepared", "The existing draft purchase orders are ready for review."};
  }
  const std::int64_t orders = group.createdPurchaseOrders;
  // Exactly one order drops the "s": 0 gives "0 draft purchase orders" and 3 gives "3 draft
  // purchase orders".
  return {"Prepared " + group.materialName, std::to_string(orders) + " draft purchase order" +
                                                (orders == 1 ? "" : "s") + " created across " +
                                                std::to_string(group.projectIds.size()) + " jobs."};
}

const platform::NotifierProviderFamily<OrderPoolConsolidateAction, std::string> orderPoolConsolidateActionProvider(
    "orderPoolConsolidateActionProvider");

OrderPoolConsolidateAction::OrderPoolConsolidateAction(std::string groupKey) : groupKey_(std::move(groupKey)) {}

std::string OrderPoolConsolidateAction::label() const { return running() ? "Consolidating\u2026" : "Consolidate"; }

Future<void> OrderPoolConsolidateAction::perform() {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container().future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  // Stays empty unless the POST's own answer arrives, which is how the code below tells an
  // answered write from one found later.
  std::optional<CadixOrderPoolGroup> group;
  // The lambda captures nothing and takes its values as parameters, so they live in its coroutine
  // frame and not in the temporary closure. The pointer to group stays valid because this frame
  // awaits the posting before it ends.
  Future<std::optional<std::string>> posting = sendOnce(
      [](std::shared_ptr<CadixFinanceApi> api, std::string groupKey,
         std::optional<CadixOrderPoolGroup>* group) -> Future<void> {
        Future<CadixOrderPoolGroup> consolidating = api->consolidateOrderPool(groupKey);
        *group = co_await consolidating;
      }(api, groupKey_, &group),
      WriteLanding{"The consolidation was not confirmed", "the order pool",
                   [container = &container(), key = groupKey_] {
                     return orderPoolGroupConsolidated(container, CadixOrderPoolKey{}, key);
                   }});
  // A failure is thrown from here into flow(), so nothing is published and no success is logged
  // for it.
  const std::optional<std::string> found = co_await posting;
  // The draft purchase orders it raised, whichever projects they are on.
  platform::publishChange(container(), {record_kind::purchaseOrder, ""});
  // Without the answer there is no material name or order count to show, so the toast carries the
  // text the check gave instead.
  if (!group) {
    tessarel::logInfo("Order-pool consolidate for " + groupKey_ + " found done after its answer was lost");
    if (bound()) showCadixToast(container(), "Consolidation prepared", found.value_or(""));
    co_return;
  }
  tessarel::logInfo("Order-pool consolidate done for " + groupKey_ + ": " +
                    std::to_string(group->createdPurchaseOrders) + " draft purchase orders");
  const CadixToastEvent toast = orderPoolConsolidatedToast(*group);
  if (bound()) showCadixToast(container(), toast.title, toast.subtitle);
}

// Used by flow() for errors other than a lost answer, which brings its own text.
CadixToastEvent OrderPoolConsolidateAction::failureToast(const std::string& error) const {
  return {"Consolidation failed", error};
}

std::string OrderPoolConsolidateAction::failureLog(const std::string& error) const {
  return "Order-pool consolidate failed for " + groupKey_ + ": " + error;
}

const platform::NotifierProviderFamily<ReportIssueAction, std::string> reportIssueActionProvider(
    "reportIssueActionProvider");

ReportIssueAction::ReportIssueAction(std::string reportId) : reportId_(std::move(reportId)) {}

// Same shape as the consolidation, but the change is published for this one report's id.
Future<void> ReportIssueAction::perform() {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container().future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  std::optional<CadixFinanceReport> report;
  Future<std::optional<std::string>> posting = sendOnce(
      [](std::shared_ptr<CadixFinanceApi> api, std::string reportId,
         std::optional<CadixFinanceReport>* report) -> Future<void> {
        Future<CadixFinanceReport> issuing = api->issueReport(reportId);
        *report = co_await issuing;
      }(api, reportId_, &report),
      WriteLanding{"The report's issue was not confirmed", "the company's reports",
                   [container = &container(), id = reportId_] { return reportIssued(container, id); }});
  const std::optional<std::string> found = co_await posting;
  tessarel::logInfo("Report issued: " + reportId_);
  platform::publishChange(container(), {record_kind::financeReport, reportId_});
  // Checked after the log and the publish, so lists still follow the issue when the card has gone.
  if (!bound()) co_return;
  // The title comes from the server's answer, so a report found issued by the later read is
  // announced without one.
  if (!report) {
    showCadixToast(container(), "Approved & issued", found.value_or(""));
  } else {
    showCadixToast(container(), "Approved & issued \u2014 " + report->title, "The report now carries your name.");
  }
}

CadixToastEvent ReportIssueAction::failureToast(const std::string& error) const { return {"Report not issued", error}; }

std::string ReportIssueAction::failureLog(const std::string& error) const {
  return "Report issue failed for " + reportId_ + ": " + error;
}

}  // namespace cadix
