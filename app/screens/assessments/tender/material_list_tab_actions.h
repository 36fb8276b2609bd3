#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/services/providers/line_item_list_moves.h"
#include "app/services/providers/material_list.h"
#include "platform/async/future.h"

namespace tessarel {

// Deletes every purchase behind the rows once, at most eight at a time (an item the backend no longer knows counts
// as deleted), then reloads the tree whatever happened, as some purchases may be gone even when others failed; the
// first failure is passed on after the reload, a failed reload only as the tree's own error. Rows without purchases
// send nothing and reload nothing.
[[nodiscard]] platform::Future<void> deleteMaterialPurchases(LineItemClient client, const MaterialListData& data,
                                                             const std::vector<std::string>& rowIds,
                                                             std::function<platform::Future<void>()> reload);

}  // namespace tessarel
