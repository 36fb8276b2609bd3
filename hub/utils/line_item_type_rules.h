#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/line_item_type.h"

namespace cadix {

// Which issue types may hold which, and the heading of a child list.
struct LineItemTypeRules {
  // In the order the views offer them; none is the top level of a project. MILESTONE and the estimating types
  // hold nothing.
  [[nodiscard]] static std::vector<tessarel::LineItemType> childrenFor(std::optional<tessarel::LineItemType> parent);
  [[nodiscard]] static bool canHaveChildren(tessarel::LineItemType type);
  // "Sub-tasks" for a TASK, "Items" for any type without its own heading.
  [[nodiscard]] static std::string childrenLabel(tessarel::LineItemType type);
};

}  // namespace cadix
