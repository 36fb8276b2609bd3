/*
 * Turns the chosen product rows into the purchase ids behind them during the call itself, then
 * hands the ids to a coroutine that deletes them and reloads the tree before it reports how the
 * deletion went.
 */
#include "app/screens/assessments/tender/material_list_tab_actions.h"

#include <exception>
#include <utility>

#include "app/screens/assessments/tender/material_list_tab_rules.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace {

// Takes everything by value: the coroutine can be resumed after the caller's references have
// ended, while its own parameters live in its frame.
platform::Future<void> runDelete(LineItemClient client, std::vector<std::string> ids,
                                 std::function<platform::Future<void>()> reload) {
  platform::Future<LineItemBulkDeleteResult> deleting = deleteLineItemsBounded(std::move(client), std::move(ids));
  std::exception_ptr failure = co_await platform::failureOf(deleting, platform::Cancellation::returned);
  // The batch can complete and still carry the failure of a single item in firstError.
  if (!failure) failure = deleting.get().firstError;
  // A cancelled delete belongs to a tab that is gone: it starts nothing more.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  if (reload) co_await platform::failureOf(reload());
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

platform::Future<void> deleteMaterialPurchases(LineItemClient client, const MaterialListData& data,
                                               const std::vector<std::string>& rowIds,
                                               std::function<platform::Future<void>()> reload) {
  std::vector<std::string> ids = materialPurchaseIdsForRows(data, rowIds);
  if (ids.empty()) return platform::Future<void>::ready();
  return runDelete(std::move(client), std::move(ids), std::move(reload));
}

}  // namespace tessarel
