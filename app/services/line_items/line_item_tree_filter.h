#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel {

using LineItemTest = std::function<bool(const LineItem&)>;

// The roots pruned to the branches that lead to an item passing the test. An item that passes is kept as the
// very same object with all it holds; an item on the way to one is a copy holding only the kept children, in
// stored order; everything else is left out. Dependencies are not searched, and the given tree is never changed,
// so the filtered tree can be shown while the state keeps the full one. A child that leads back to an item on the
// way is left out.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> filterLineItemTree(
    const std::vector<std::shared_ptr<LineItem>>& roots, const LineItemTest& test);

}  // namespace tessarel
