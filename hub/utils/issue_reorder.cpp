/*
 * Plans the order-key writes for dropping one issue beside another; nothing is sent or changed on
 * the issues here. The siblings around the target are gathered and sorted, the moved issue is
 * taken out and put back at its new place, and its key is derived from its neighbours there. When
 * no single key will do, the whole sibling list is renumbered instead.
 */
#include "hub/utils/issue_reorder.h"

#include <algorithm>
#include <unordered_set>

#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

using tessarel::LineItem;
using Issues = std::vector<std::shared_ptr<LineItem>>;

constexpr std::int64_t kKeyStep = 1000;

std::optional<std::string> effectiveParent(const LineItem& issue, const std::unordered_set<std::string>& ids) {
  std::optional<std::string> parent = parentIdOf(issue);
  return parent && ids.contains(*parent) ? parent : std::nullopt;
}

std::unordered_set<std::string> idsOf(const Issues& issues) {
  std::unordered_set<std::string> ids;
  for (const auto& issue : issues) {
    if (issue->id) ids.insert(*issue->id);
  }
  return ids;
}

Issues siblingsAmong(const Issues& issues, const std::unordered_set<std::string>& ids,
                     const std::optional<std::string>& parentId) {
  Issues siblings;
  for (const auto& issue : issues) {
    if (effectiveParent(*issue, ids) == parentId) siblings.push_back(issue);
  }
  // Unkeyed issues compare as equal to each other, so the stable sort keeps them in the order of
  // `issues`.
  std::ranges::stable_sort(siblings, [](const auto& a, const auto& b) {
    if (!a->orderKey) return false;
    if (!b->orderKey) return true;
    return *a->orderKey < *b->orderKey;
  });
  return siblings;
}

std::ptrdiff_t indexOf(const Issues& issues, const std::optional<std::string>& id) {
  const auto found = std::ranges::find_if(issues, [&id](const auto& issue) { return issue->id == id; });
  return found == issues.end() ? -1 : found - issues.begin();
}

}  // namespace

std::optional<std::string> parentIdOf(const LineItem& issue) {
  return issue.parentLineItem ? issue.parentLineItem->id : std::nullopt;
}

std::optional<std::string> effectiveParentId(const LineItem& issue, const Issues& issues) {
  return effectiveParent(issue, idsOf(issues));
}

Issues siblingsForParent(const Issues& issues, const std::optional<std::string>& parentId) {
  return siblingsAmong(issues, idsOf(issues), parentId);
}

IssueReorderPlan planIssueReorder(const Issues& issues, const std::shared_ptr<LineItem>& moved, const LineItem& target,
                                  IssueDropPosition position) {
  IssueReorderPlan plan;
  if (moved->id == target.id) {
    plan.nothing = true;
    return plan;
  }
  // This is the raw parent link, whereas siblings are matched by effective parent. A target whose
  // parent is not among `issues` counts as top-level there, so it is not found under this id and
  // the plan ends as nothing.
  plan.parentId = parentIdOf(target);
  Issues siblings = siblingsAmong(issues, idsOf(issues), plan.parentId);
  // Taken out before the target's index is read, so that the moved issue's old place does not
  // shift it. Moving A below B in A, B, C leaves B, C, finds B at 0 and inserts at 1, giving B, A,
  // C.
  std::erase_if(siblings, [&moved](const auto& issue) { return issue->id == moved->id; });
  const std::ptrdiff_t targetIndex = indexOf(siblings, target.id);
  if (targetIndex < 0) {
    plan.nothing = true;
    return plan;
  }
  const std::ptrdiff_t at = targetIndex + (position == IssueDropPosition::below ? 1 : 0);
  siblings.insert(siblings.begin() + at, moved);

  const bool someUnkeyed =
      std::ranges::any_of(siblings, [&moved](const auto& issue) { return issue != moved && !issue->orderKey; });
  // All the other siblings have keys here, so an empty `previous` or `next` can only mean that
  // there is no neighbour on that side.
  if (!someUnkeyed) {
    const std::optional<std::int64_t> previous = at > 0 ? siblings[at - 1]->orderKey : std::nullopt;
    const std::optional<std::int64_t> next =
        at + 1 < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[at + 1]->orderKey : std::nullopt;
    std::optional<std::int64_t> key;
    if (!previous && !next) {
      key = kKeyStep;
    } else if (!previous) {
      key = *next - kKeyStep;
    } else if (!next) {
      key = *previous + kKeyStep;
    } else if (*next - *previous > 1) {
      key = *previous + (*next - *previous) / 2;
    }
    if (key) {
      plan.keyWrites.push_back({moved, *key});
      return plan;
    }
  }
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    const std::int64_t wanted = static_cast<std::int64_t>(i + 1) * kKeyStep;
    // For keys 1000 and 1001 with the issue dropped between them, the first keeps 1000, the moved
    // one gets 2000 and the last 3000: two writes.
    if (siblings[i]->orderKey != wanted) plan.keyWrites.push_back({siblings[i], wanted});
  }
  return plan;
}

}  // namespace cadix
