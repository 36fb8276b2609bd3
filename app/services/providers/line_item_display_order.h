#pragma once

#include <memory>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel {

// The one order in which every line-item view shows the items of one level of the tree: by `orderKey` (items
// without a key last), then by `createdAt` (undated last), then by id. Negative, 0 or positive.
[[nodiscard]] int compareLineItemsForDisplay(const LineItem& a, const LineItem& b);

// A sorted copy; the input is left as it is. Levels are never mixed: callers sort each level as they visit it.
// Null entries go last.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> sortLineItemsForDisplay(
    const std::vector<std::shared_ptr<LineItem>>& items);

}  // namespace tessarel
