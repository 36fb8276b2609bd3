#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/services/providers/line_item_tree_arithmetic.h"

namespace tessarel {

// One field of one item before and after a local edit, as the field reader gives them.
struct OptimisticFieldChange {
  LineItemFieldValue oldValue;
  LineItemFieldValue newValue;

  friend bool operator==(const OptimisticFieldChange&, const OptimisticFieldChange&) = default;
};

// The journal of one local edit: every field it changed or claimed, per item id. The editor keeps it until the
// backend has answered and hands it back to confirm or to roll back the edit.
struct LineItemOptimisticMutation {
  // 1 for a tree's first edit.
  std::int64_t sequence = 0;
  std::map<std::string, std::map<TrackedField, OptimisticFieldChange>> changes;
};

}  // namespace tessarel
