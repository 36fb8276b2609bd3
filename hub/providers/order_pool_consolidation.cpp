/*
 * Runs the consolidation of order pool groups: a press marks its group key as running, a coroutine
 * posts the request, and the end of the run frees the key and tells the listeners. When the answer
 * is lost, the pool is read again to learn whether the request landed. A request that landed
 * publishes the purchase orders' change and then toasts; a failure is logged and toasted instead.
 * The running coroutine holds the controller by shared pointer, so its members stay valid across
 * each suspension.
 */
#include "hub/providers/order_pool_consolidation.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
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
#include "shared/src/models/money.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

}  // namespace

ConsolidationToastText consolidationToastText(const CadixOrderPoolGroup& group,
                                              const std::optional<std::string>& currency) {
  return {.title = "Consolidated " + (group.materialName.empty() ? std::string("order group") : group.materialName),
          .subtitle = std::to_string(group.lines.size()) + " lines \u00b7 " +
                      tessarel::Money::format(group.totalCents, currency)};
}

const platform::NotifierProviderFamily<OrderPoolConsolidation, std::string> orderPoolConsolidationProvider(
    "orderPoolConsolidationProvider");

// The key and group key are taken by value because the coroutine outlives the caller's
// expressions; the container is a bare pointer and must outlive the read.
Future<bool> orderPoolGroupConsolidated(platform::ProviderContainer* container, CadixOrderPoolKey key,
                                        std::string groupKey) {
  Future<CadixOrderPool> reading = container->refresh(cadixOrderPoolProvider(key));
  const CadixOrderPool pool = co_await reading;
  const auto found = std::ranges::find(pool.groups, groupKey, &CadixOrderPoolGroup::groupKey);
  // The end test comes first, so `found` is only dereferenced when the group is still in the pool.
  co_return found == pool.groups.end() || found->alreadyConsolidated;
}

OrderPoolConsolidation::OrderPoolConsolidation(std::string projectId) : projectId_(std::move(projectId)) {}

std::string OrderPoolConsolidation::buttonLabel(const std::string& groupKey) const {
  return running(groupKey) ? "Consolidating\u2026" : "Consolidate";
}

Future<void> OrderPoolConsolidation::consolidate(std::string groupKey, std::optional<std::string> currency) {
  // A second press gets a finished future at once; it does not wait for the run in progress.
  if (running(groupKey)) return Future<void>::ready();
  // Marked before the flow starts: were it marked afterwards, a flow that ended at once would
  // erase the key first and leave it running for good.
  running_.insert(groupKey);
  changed();
  Future<void> flow = consolidating(self<OrderPoolConsolidation>(), groupKey, std::move(currency));
  platform::SaveScope::application().run("Consolidate order pool group " + groupKey, flow);
  hold(flow);
  return flow;
}

Future<void> OrderPoolConsolidation::consolidating(std::shared_ptr<OrderPoolConsolidation> self, std::string groupKey,
                                                   std::optional<std::string> currency) {
  // Everything that can fail sits in this inner coroutine, so loading the API, posting and the
  // confirming read all end in one future to inspect. The lambda captures nothing and takes its
  // arguments by value, because the closure is gone after this statement while the coroutine may
  // still be suspended.
  Future<void> attempt = [](std::shared_ptr<OrderPoolConsolidation> self, std::string groupKey,
                            std::optional<std::string> currency) -> Future<void> {
    // One POST per press, never from a cache, so a press after a failure posts again; never sent again once its
    // answer was lost: the pool is read first.
    Future<std::shared_ptr<CadixFinanceApi>> reading = self->container().future(cadixFinanceApiProvider);
    const std::shared_ptr<CadixFinanceApi> api = co_await reading;
    // Filled through a pointer by the posting coroutine. It lives in this frame, which stays
    // suspended until the posting ends, and it remains empty when the answer was lost but the read
    // found the consolidation.
    std::optional<CadixOrderPoolGroup> group;
    Future<std::optional<std::string>> posting = sendOnce(
        [](std::shared_ptr<CadixFinanceApi> api, std::string groupKey,
           std::optional<CadixOrderPoolGroup>* group) -> Future<void> {
          Future<CadixOrderPoolGroup> consolidating = api->consolidateOrderPool(groupKey);
          *group = co_await consolidating;
        }(api, groupKey, &group),
        WriteLanding{"The consolidation was not confirmed", "the order pool",
                     [container = &self->container(), projectId = self->projectId_, groupKey] {
                       return orderPoolGroupConsolidated(container, CadixOrderPoolKey{.projectId = projectId},
                                                         groupKey);
                     }});
    const std::optional<std::string> found = co_await posting;
    // Reached only when the request landed, by its answer or by the read; a failure leaves at the
    // await above and publishes nothing.
    platform::publishChange(self->container(), {record_kind::purchaseOrder, ""});
    // Without the reply there is no material name or total to show, so the toast has a general
    // title and the text of what the read found.
    if (!group) {
      showCadixToast(self->container(), "Consolidated order group", found.value_or(""));
      co_return;
    }
    const ConsolidationToastText toast = consolidationToastText(*group, currency);
    showCadixToast(self->container(), toast.title, toast.subtitle);
  }(self, groupKey, std::move(currency));
  // Cancellation is asked for as a returned failure too, so the key is freed on that path as well.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  self->running_.erase(groupKey);
  if (failure) {
    // A cancellation is passed on to the awaiting side and is neither logged nor toasted as a
    // failed consolidation.
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    const std::string text = tessarel::describeException(failure).text;
    tessarel::logError("Order pool consolidation failed group=" + groupKey + ": " + text);
    if (const std::optional<std::string> told = unconfirmedText(failure)) {
      showCadixToast(self->container(), *told);
    } else {
      showCadixToast(self->container(), "Consolidation failed", text);
    }
  }
  // Comes after the erase, so a listener that asks for buttonLabel now gets "Consolidate" again.
  self->changed();
}

}  // namespace cadix
