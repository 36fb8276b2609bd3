#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/providers/tree_expand_levels.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

// The words every line-item view uses: a *group* is an item of type "GROUP", every other item a leaf of the
// outline; the *costable children* and *pricing groups* are the pricing rule's (shared/src/models/line_item_pricing.h).
// None of these helpers changes the items or keeps anything between calls.

// The item's id, "" when it has none.
[[nodiscard]] std::string_view lineItemIdOf(const LineItem& item);

// `name` when not empty, else `description` when not empty, else the id. Nothing is trimmed.
[[nodiscard]] std::string lineItemDisplayName(const LineItem& item);

// Whether the item or anything reached through its children, then its dependencies, has a warning that is not
// blank. Each id is visited once, so cycles through dependencies end.
[[nodiscard]] bool lineItemHasWarningRecursive(const LineItem& item);

// "<display name>: <trimmed warning>" for the item, then for everything below it through its children, then its
// dependencies, depth first, each id once; items with a blank warning add nothing.
[[nodiscard]] std::vector<std::string> lineItemWarningMessagesRecursive(const LineItem& item);

// The expand levels of a line-item tree as the hierarchical list shows it: over `childLineItems`, by id.
[[nodiscard]] TreeExpandLevels<std::shared_ptr<LineItem>> lineItemExpandLevels(
    const std::vector<std::shared_ptr<LineItem>>& roots);
TreeExpandLevels<std::shared_ptr<LineItem>> lineItemExpandLevels(const std::vector<std::shared_ptr<LineItem>>&& roots) =
    delete;

}  // namespace tessarel
