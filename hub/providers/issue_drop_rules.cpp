/*
 * Answers the two drop questions of the issue tree. Both refuse an issue dropped on itself and
 * then ask isInSubtree, which climbs the parent links of the held list, so that a drop cannot make
 * an issue its own ancestor.
 */
#include "hub/providers/issue_drop_rules.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "hub/utils/issue_reorder.h"
#include "hub/utils/line_item_type_rules.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"

namespace cadix {
IssueDropRules::IssueDropRules(SharedIssueList issues) : issues_(std::move(issues)) {}

bool IssueDropRules::isInSubtree(const std::string& rootId, const std::string& id) const {
  if (!issues_) return false;
  std::unordered_map<std::string, std::string> parents;
  for (const auto& issue : *issues_) {
    if (!issue || !issue->id) continue;
    if (const auto parent = parentIdOf(*issue)) parents.emplace(*issue->id, *parent);
  }
  // Starting with `id` in the set ends a cycle: with links a to b and b to a, the climb from a
  // comes back to a and gives false, unless the root was met first.
  std::unordered_set<std::string> seen{id};
  for (auto up = parents.find(id); up != parents.end(); up = parents.find(up->second)) {
    if (up->second == rootId) return true;
    if (!seen.insert(up->second).second) return false;
  }
  return false;
}

bool IssueDropRules::canReorder(const tessarel::LineItem& dragged, const tessarel::LineItem& target,
                                bool sameProject) const {
  if (dragged.id == target.id) return false;
  if (dragged.id && target.id && isInSubtree(*dragged.id, *target.id)) return false;
  return sameProject;
}

bool IssueDropRules::canReparent(const tessarel::LineItem& dragged, const tessarel::LineItem& target) const {
  if (dragged.id == target.id) return false;
  // Two missing values compare equal, so a top-level issue is also refused by a target without an
  // id.
  if (parentIdOf(dragged) == target.id) return false;
  if (dragged.id && target.id && isInSubtree(*dragged.id, *target.id)) return false;
  const auto allowed = LineItemTypeRules::childrenFor(tessarel::LineItemType::fromString(target.lineItemType));
  return std::ranges::find(allowed, tessarel::LineItemType::fromString(dragged.lineItemType)) != allowed.end();
}

}  // namespace cadix
