/*
 * Counts finished and total work items in an issue's subtree by one recursive walk, whose visited
 * sets and running totals are shared by all levels.
 */
#include "hub/utils/issue_rollup.h"

#include <set>
#include <string>

#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"

namespace cadix {
namespace {

using tessarel::LineItem;

void walk(const LineItem& issue, std::set<std::string>& visited, std::set<const LineItem*>& unnamed,
          IssueRollup& rollup) {
  // Issues without an id are told apart by their object, so that a cycle through one still ends.
  const bool first = issue.id ? visited.insert(*issue.id).second : unnamed.insert(&issue).second;
  if (!first) return;
  // Having children decides before the type does: a TASK that gains a sub-task stops counting
  // itself and the sub-task counts instead. A story with two TASK leaves, one of them approved,
  // gives total 2 and done 1.
  if (!issue.childLineItems.empty()) {
    for (const auto& child : issue.childLineItems) {
      if (child) walk(*child, visited, unnamed, rollup);
    }
    return;
  }
  const tessarel::LineItemType type = tessarel::LineItemType::fromString(issue.lineItemType);
  if (type != tessarel::LineItemType::TASK && type != tessarel::LineItemType::BUG) return;
  ++rollup.total;
  if (issue.status == tessarel::ProcessingStatus::succeeded || issue.status == tessarel::ProcessingStatus::approved) {
    ++rollup.done;
  }
}

}  // namespace

IssueRollup IssueRollup::of(const LineItem& issue) {
  IssueRollup rollup;
  std::set<std::string> visited;
  std::set<const LineItem*> unnamed;
  walk(issue, visited, unnamed, rollup);
  return rollup;
}

}  // namespace cadix
