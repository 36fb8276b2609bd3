/*
 * Turns a flat issue list into sorted sibling lists keyed by parent id, and those into the flat
 * rows a view shows. setIssues rebuilds the sibling lists and then the rows, while expanding,
 * collapsing or toggling changes only the expanded ids and rebuilds the rows from the lists
 * already held. Rows and child lists are handed out by reference, so a later change of the tree
 * alters what a caller still holds.
 */
#include "hub/providers/issue_tree.h"

#include <algorithm>
#include <utility>

#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

using tessarel::LineItem;

// Lives as long as the program, since childrenOf returns it by reference.
const IssueList kNoIssues;

std::string idOf(const LineItem& issue) { return issue.id.value_or(""); }

}  // namespace

void IssueTree::setIssues(const SharedIssueList& issues, SortOrder order) {
  issues_ = issues;
  roots_.clear();
  children_.clear();
  std::unordered_set<std::string> ids;
  if (issues_) {
    // The ids are gathered before any issue is placed, so a child listed ahead of its parent still
    // finds it.
    for (const auto& issue : *issues_) {
      if (issue) ids.insert(idOf(*issue));
    }
    for (const auto& issue : *issues_) {
      if (!issue) continue;
      const auto& parent = issue->parentLineItem;
      if (parent && parent->id && ids.contains(*parent->id)) {
        children_[*parent->id].push_back(issue);
      } else {
        roots_.push_back(issue);
      }
    }
  }
  sortIssueSiblings(roots_, order);
  for (auto& [id, list] : children_) sortIssueSiblings(list, order);
  // Comes after the sorts, so roots taken from a circle stand behind the sorted ones.
  adoptCycles();
  // An empty first list does not use up the initial expansion; that waits for the first list
  // holding an issue.
  if (!started_ && !ids.empty()) {
    started_ = true;
    expandAll();
    return;
  }
  buildRows();
}

void IssueTree::expandAll() {
  expanded_.clear();
  for (const auto& [id, list] : children_) {
    if (!list.empty()) expanded_.insert(id);
  }
  buildRows();
}

void IssueTree::collapseAll() {
  expanded_.clear();
  buildRows();
}

void IssueTree::toggleExpanded(const std::string& id) {
  if (!expanded_.erase(id)) expanded_.insert(id);
  buildRows();
}

const IssueList& IssueTree::childrenOf(const std::optional<std::string>& parentId) const {
  if (!parentId) return roots_;
  const auto found = children_.find(*parentId);
  return found == children_.end() ? kNoIssues : found->second;
}

void IssueTree::buildRows() {
  rows_.clear();
  std::unordered_set<const LineItem*> placed;
  auto appendCard = [&](const std::shared_ptr<LineItem>& root) {
    const std::size_t first = rows_.size();
    // Depth first without recursion: a root may hold thousands of descendants.
    std::vector<std::pair<std::shared_ptr<LineItem>, int>> pending{{root, 0}};
    while (!pending.empty()) {
      auto [issue, depth] = std::move(pending.back());
      pending.pop_back();
      // An issue already placed is skipped, which also ends the walk when parent links run in a
      // circle.
      if (!placed.insert(issue.get()).second) continue;
      const std::string id = idOf(*issue);
      const IssueList& children = childrenOf(id);
      const bool open = !children.empty() && expanded_.contains(id);
      rows_.push_back(IssueTreeRow{
          .issue = issue, .depth = depth, .hasChildren = !children.empty(), .expanded = open, .root = root});
      if (!open) continue;
      // Pushed last to first because the stack pops from its end: children A, B go in as B, A and
      // come out as A, then B.
      for (auto child = children.rbegin(); child != children.rend(); ++child) pending.emplace_back(*child, depth + 1);
    }
    const std::size_t last = rows_.size() - 1;
    for (std::size_t i = first; i <= last; ++i) {
      rows_[i].piece = first == last ? IssueCardPiece::single
                       : i == first  ? IssueCardPiece::top
                       : i == last   ? IssueCardPiece::bottom
                                     : IssueCardPiece::middle;
    }
    rows_[first].gapAbove = first > 0;
  };
  for (const auto& root : roots_) appendCard(root);
}

void IssueTree::adoptCycles() {
  if (!issues_) return;
  std::unordered_set<const LineItem*> reached;
  auto reach = [&](const std::shared_ptr<LineItem>& from) {
    std::vector<const LineItem*> pending{from.get()};
    while (!pending.empty()) {
      const LineItem* issue = pending.back();
      pending.pop_back();
      if (!reached.insert(issue).second) continue;
      for (const auto& child : childrenOf(idOf(*issue))) pending.push_back(child.get());
    }
  };
  for (const auto& root : roots_) reach(root);
  // Parents that lead round in a circle have no root above them: the first of them in list order stands as one.
  for (const auto& issue : *issues_) {
    // With A under B and B under A, neither is in roots_. If A is listed first it becomes a root,
    // and reaching from it marks B, so B is not added too.
    if (!issue || reached.contains(issue.get())) continue;
    roots_.push_back(issue);
    reach(issue);
  }
}

}  // namespace cadix
