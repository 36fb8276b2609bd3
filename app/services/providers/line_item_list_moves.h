#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

class HttpClientWrapper;

// The backend writes of the line-item lists' drops, moves, approvals and bulk deletes, sent through the signed-in
// user's client. Each awaits its batch edits one after another, so one drop's edits reach the backend in the order
// made; keys and parents are set on the items in memory as each edit succeeds and are not rolled back when a later
// one fails (the owner reloads). Failures pass through to the caller. Main loop only; each call holds the client, so
// nothing else must outlive it.
using LineItemItems = std::vector<std::shared_ptr<LineItem>>;
using LineItemClient = std::shared_ptr<HttpClientWrapper>;

// Where a drop before or after a row puts what it moves: the target's parent (none at the top level), the moved
// items in their order, and the parent's children in their new order.
struct LineItemSiblingDrop {
  std::optional<std::string> parentId;
  LineItemItems group;
  LineItemItems newOrder;
};

// The batch-edit entries in one request; nothing is sent for none.
[[nodiscard]] platform::Future<void> sendLineItemEdits(LineItemClient client, std::vector<Json> edits);

// Renumbers the order (1000, 2000, ...) in one batch; nothing is sent for an empty order.
[[nodiscard]] platform::Future<void> saveSiblingOrderKeys(LineItemClient client, LineItemItems order);

// One edit when the item's parent differs (both none count as equal): the new parent, or the top level.
[[nodiscard]] platform::Future<void> setParentForDrop(LineItemClient client, std::shared_ptr<LineItem> item,
                                                      std::optional<std::string> parentId);

// One moved item: its key between its new neighbours in one edit, or the whole order renumbered when none fits;
// then its parent. Nothing when the item is not in the order.
[[nodiscard]] platform::Future<void> moveItemToSiblingPosition(LineItemClient client,
                                                               std::optional<std::string> parentId,
                                                               std::shared_ptr<LineItem> moved, LineItemItems newOrder);

// Several moved items: each one's parent in turn, then the whole order renumbered.
[[nodiscard]] platform::Future<void> moveGroupToSiblingPositions(LineItemClient client,
                                                                 std::optional<std::string> parentId,
                                                                 LineItemItems group, LineItemItems newOrder);

// A drop before or after a row: a single item keeps its neighbours' keys where it can, a group renumbers.
[[nodiscard]] platform::Future<void> applySiblingDrop(LineItemClient client, LineItemSiblingDrop drop);

// Makes each item a child of the target after its present children, in the order given: its parent edit, then its
// key (the last sibling's plus 1000) or, when a sibling has no key, the siblings renumbered.
[[nodiscard]] platform::Future<void> moveItemsToParent(LineItemClient client, LineItemItems moved,
                                                       std::shared_ptr<LineItem> target);

// How a bulk delete ended: the ids gone (an id the backend no longer knows counts as gone) and those that failed,
// each in the order given, with the first failure.
struct LineItemBulkDeleteResult {
  std::vector<std::string> deleted;
  std::vector<std::string> failed;
  std::exception_ptr firstError;
};

// Deletes every id with at most `maxInFlight` requests open at once; waits for all of them. A cancellation passes
// through and starts no further request.
inline constexpr std::size_t kLineItemDeletesInFlight = 8;
[[nodiscard]] platform::Future<LineItemBulkDeleteResult> deleteLineItemsBounded(
    LineItemClient client, std::vector<std::string> ids, std::size_t maxInFlight = kLineItemDeletesInFlight);

}  // namespace tessarel
