#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

// Siblings are keyed in steps of this size, so a moved item usually fits between two without touching them.
inline constexpr std::int64_t kLineItemOrderKeyStep = 1000;

// The batch-edit entries of the list's moves, "uid" first: an order key, a new parent, or the top level (a parent
// of null).
[[nodiscard]] Json lineItemOrderKeyEdit(const std::string& id, std::int64_t orderKey);
[[nodiscard]] Json lineItemParentEdit(const std::string& id, const std::optional<std::string>& parentId);

// Some item has no order key.
[[nodiscard]] bool hasNullOrderKeys(const std::vector<std::shared_ptr<LineItem>>& items);

// The key of the item at `index` in a new sibling order from its neighbours' keys: 1000 alone, a step before the
// next or after the previous, else halfway between them (integer division toward zero). None when the order must
// be renumbered instead: another sibling has no key, or no integer lies between the neighbours' keys. The moved
// item's own key is never read.
[[nodiscard]] std::optional<std::int64_t> lineItemOrderKeyAt(const std::vector<std::shared_ptr<LineItem>>& order,
                                                             std::size_t index);

// Keys 1000, 2000, ... in list order, set on the items; gives their order-key entries in the same order.
[[nodiscard]] std::vector<Json> renumberLineItemOrderKeys(const std::vector<std::shared_ptr<LineItem>>& order);

// The id of the item's parent reference, none for a top-level item (an empty id counts as none).
[[nodiscard]] std::optional<std::string> lineItemParentIdOf(const LineItem& item);

}  // namespace tessarel
