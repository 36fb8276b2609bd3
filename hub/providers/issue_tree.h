#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hub/providers/issue_list_filter.h"

// The forest of the List tab: the children map of a filtered flat list, the expanded parents and the rows a
// recycling list shows. Toolkit-free. Main loop only.
namespace cadix {

// Where a row sits in its root's card: the card is drawn by its rows, so a root with thousands of descendants makes
// widgets only for the rows in view.
enum class IssueCardPiece { single, top, middle, bottom };

struct IssueTreeRow {
  std::shared_ptr<tessarel::LineItem> issue;
  int depth = 0;
  bool hasChildren = false;
  bool expanded = false;
  IssueCardPiece piece = IssueCardPiece::single;
  // The first row of every card but the first: the 12 px between cards stands above it.
  bool gapAbove = false;
  // The card's root, whose type colours the card's bar.
  std::shared_ptr<tessarel::LineItem> root;
};

class IssueTree {
 public:
  // A new list (or order): the map is rebuilt and the expanded set kept, so a parent seen first now starts collapsed.
  // The very first list expands every parent.
  void setIssues(const SharedIssueList& issues, SortOrder order);

  void expandAll();
  void collapseAll();
  void toggleExpanded(const std::string& id);
  [[nodiscard]] bool isExpanded(const std::string& id) const { return expanded_.contains(id); }

  // The roots in order, then, under each expanded parent, its children; an issue whose parent is not in the list is
  // a root. Of issues whose parent links run in a circle, the first in list order stands as a root; each issue shows
  // once.
  [[nodiscard]] const std::vector<IssueTreeRow>& rows() const { return rows_; }
  // The sorted children of a parent id; the roots under none.
  [[nodiscard]] const IssueList& childrenOf(const std::optional<std::string>& parentId) const;
  [[nodiscard]] const SharedIssueList& issues() const { return issues_; }

 private:
  void buildRows();
  void adoptCycles();

  SharedIssueList issues_;
  bool started_ = false;
  IssueList roots_;
  std::unordered_map<std::string, IssueList> children_;
  std::unordered_set<std::string> expanded_;
  std::vector<IssueTreeRow> rows_;
};

}  // namespace cadix
