/*
 * Turns drops, moves and bulk deletes of line items into backend requests. Order-key and parent
 * changes all pass through sendLineItemEdits(), one awaited batch after another, while the items
 * in memory are updated along the way. applySiblingDrop() chooses between the single-item and the
 * group path, and moveItemsToParent() appends to another item's children. Deletes take a separate
 * route: several lanes share one BulkDelete record and draw ids from it until it is used up.
 */
#include "app/services/providers/line_item_list_moves.h"

#include <algorithm>
#include <utility>

#include "app/services/api/line_item_edit_service.h"
#include "app/services/api/line_items_api.h"
#include "app/services/providers/line_item_display_order.h"
#include "app/services/providers/line_item_order_keys.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"

namespace tessarel {

namespace {

std::string movedIdOf(const LineItem& item) { return std::string(lineItemIdOf(item)); }

// The state shared by the lanes of one bulk delete. gone runs parallel to ids, so the result can
// be listed in the order given, whatever order the requests finish in.
struct BulkDelete {
  std::vector<std::string> ids;
  std::size_t next = 0;
  std::vector<bool> gone;
  std::exception_ptr firstError;
  bool cancelled = false;
};

// One lane of the bulk delete: takes the next id until none is left.
platform::Future<void> deleteLane(LineItemsApi api, std::shared_ptr<BulkDelete> run) {
  while (!run->cancelled && run->next < run->ids.size()) {
    // Taken and advanced with no wait in between, so two lanes on the main loop never get the same
    // id.
    const std::size_t index = run->next++;
    const std::exception_ptr error =
        co_await platform::failureOf(api.delete_(run->ids[index]), platform::Cancellation::returned);
    // An item that is already missing has reached the wanted end, so it counts as deleted and not
    // as a failure.
    if (!error || isNotFoundError(error)) {
      run->gone[index] = true;
    } else if (platform::isCancellation(error)) {
      // Set before rethrowing, so the other lanes stop at their next loop check; requests already
      // open still finish.
      run->cancelled = true;
      std::rethrow_exception(error);
    } else if (!run->firstError) {
      // Only the first ordinary failure is kept, and the lane goes on with the next id.
      run->firstError = error;
    }
  }
}

}  // namespace

platform::Future<void> sendLineItemEdits(LineItemClient client, std::vector<Json> edits) {
  if (edits.empty()) co_return;
  // The returned records are dropped; callers learn only whether the batch succeeded.
  std::vector<Json> edited = co_await LineItemEditService(std::move(client)).batchEditLineItems(std::move(edits));
  (void)edited;
}

platform::Future<void> saveSiblingOrderKeys(LineItemClient client, LineItemItems order) {
  std::vector<Json> edits = renumberLineItemOrderKeys(order);
  co_await sendLineItemEdits(std::move(client), std::move(edits));
}

platform::Future<void> setParentForDrop(LineItemClient client, std::shared_ptr<LineItem> item,
                                        std::optional<std::string> parentId) {
  // An empty id means the top level, just like none, so the comparison below does not take the two
  // for different parents.
  if (parentId && parentId->empty()) parentId.reset();
  if (!item || lineItemParentIdOf(*item) == parentId) co_return;
  std::vector<Json> edits{lineItemParentEdit(movedIdOf(*item), parentId)};
  co_await sendLineItemEdits(std::move(client), std::move(edits));
  if (parentId) {
    item->parentLineItem = std::make_shared<LineItem>(*parentId);
  } else {
    item->parentLineItem.reset();
  }
}

platform::Future<void> moveItemToSiblingPosition(LineItemClient client, std::optional<std::string> parentId,
                                                 std::shared_ptr<LineItem> moved, LineItemItems newOrder) {
  if (!moved) co_return;
  const std::string movedId = movedIdOf(*moved);
  // Matched by id and not by pointer, so the order may hold another instance of the same item;
  // null entries are skipped.
  auto at = std::find_if(newOrder.begin(), newOrder.end(),
                         [&movedId](const auto& each) { return each && lineItemIdOf(*each) == movedId; });
  if (at == newOrder.end()) co_return;
  std::optional<std::int64_t> key = lineItemOrderKeyAt(newOrder, static_cast<std::size_t>(at - newOrder.begin()));
  if (key) {
    moved->orderKey = *key;
    std::vector<Json> edits{lineItemOrderKeyEdit(movedId, *key)};
    co_await sendLineItemEdits(client, std::move(edits));
  } else {
    // No key fits between the neighbours, so the whole order is renumbered to make room.
    co_await saveSiblingOrderKeys(client, newOrder);
  }
  // The parent goes last, so when a key edit fails the item stays under its old parent.
  co_await setParentForDrop(client, moved, parentId);
}

platform::Future<void> moveGroupToSiblingPositions(LineItemClient client, std::optional<std::string> parentId,
                                                   LineItemItems group, LineItemItems newOrder) {
  // The parents change one at a time, and the keys are then written once for the whole order. A
  // failure on the way leaves the earlier items moved and the order not renumbered.
  for (const auto& item : group) co_await setParentForDrop(client, item, parentId);
  co_await saveSiblingOrderKeys(client, newOrder);
}

platform::Future<void> applySiblingDrop(LineItemClient client, LineItemSiblingDrop drop) {
  // An empty group takes the other branch, which changes no parent and only renumbers the order.
  if (drop.group.size() == 1) {
    co_await moveItemToSiblingPosition(client, drop.parentId, drop.group.front(), drop.newOrder);
  } else {
    co_await moveGroupToSiblingPositions(client, drop.parentId, drop.group, drop.newOrder);
  }
}

platform::Future<void> moveItemsToParent(LineItemClient client, LineItemItems moved, std::shared_ptr<LineItem> target) {
  if (!target) co_return;
  const std::string targetId = movedIdOf(*target);
  LineItemItems siblings = sortLineItemsForDisplay(target->childLineItems);
  // Drops null entries and those moved items that are already children of the target, so that each
  // is appended again at the end instead of appearing twice.
  std::erase_if(siblings, [&moved](const auto& each) {
    return !each || std::any_of(moved.begin(), moved.end(), [&each](const auto& item) {
      return item && lineItemIdOf(*item) == lineItemIdOf(*each);
    });
  });
  for (const auto& item : moved) {
    if (!item) continue;
    std::vector<Json> parentEdit{lineItemParentEdit(movedIdOf(*item), targetId)};
    co_await sendLineItemEdits(client, std::move(parentEdit));
    item->parentLineItem = std::make_shared<LineItem>(targetId);
    siblings.push_back(item);
    // The list already includes the item just appended. Without this check the key read below
    // could be missing.
    if (hasNullOrderKeys(siblings)) {
      co_await saveSiblingOrderKeys(client, siblings);
      continue;
    }
    std::int64_t key = kLineItemOrderKeyStep;
    if (siblings.size() > 1) {
      LineItemItems others = sortLineItemsForDisplay(LineItemItems(siblings.begin(), siblings.end() - 1));
      // The sort puts the highest key last. With children at 1000 and 2000, the first moved item
      // gets 3000 and the next 4000, since each one joins siblings before the following turn; a
      // target without children starts at the step itself.
      key = *others.back()->orderKey + kLineItemOrderKeyStep;
    }
    item->orderKey = key;
    std::vector<Json> keyEdit{lineItemOrderKeyEdit(movedIdOf(*item), key)};
    co_await sendLineItemEdits(client, std::move(keyEdit));
  }
}

platform::Future<LineItemBulkDeleteResult> deleteLineItemsBounded(LineItemClient client, std::vector<std::string> ids,
                                                                  std::size_t maxInFlight) {
  auto run = std::make_shared<BulkDelete>();
  // Sized before ids is moved from on the next line.
  run->gone.assign(ids.size(), false);
  run->ids = std::move(ids);
  std::vector<platform::Future<void>> lanes;
  // At least one lane even for a limit of 0, and never more lanes than ids: 20 ids with a limit of
  // 8 give 8 lanes, 3 ids give 3, and no ids give none and an empty result.
  const std::size_t laneCount = std::min(std::max<std::size_t>(maxInFlight, 1), run->ids.size());
  const LineItemsApi api(std::move(client));
  for (std::size_t i = 0; i < laneCount; ++i) lanes.push_back(deleteLane(api, run));
  std::exception_ptr cancelled;
  // Every lane is awaited even after one has thrown, so no request is still running when the
  // cancellation is passed on.
  for (auto& lane : lanes) {
    try {
      co_await lane;
    } catch (...) {
      if (!cancelled) cancelled = std::current_exception();
    }
  }
  if (cancelled) std::rethrow_exception(cancelled);
  LineItemBulkDeleteResult result;
  result.firstError = run->firstError;
  for (std::size_t i = 0; i < run->ids.size(); ++i) {
    (run->gone[i] ? result.deleted : result.failed).push_back(run->ids[i]);
  }
  co_return result;
}

}  // namespace tessarel
