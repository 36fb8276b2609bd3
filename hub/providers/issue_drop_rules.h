#pragma once

#include <string>

#include "hub/providers/issue_list_filter.h"

namespace cadix {

// Which drops the issue tree takes, asked of the tree's whole list: filters hide rows, not ancestry, so a parent
// hidden by a filter still keeps its subtree from becoming its own ancestor. Toolkit-free.
class IssueDropRules {
 public:
  explicit IssueDropRules(SharedIssueList issues);

  // Whether `id` lies below `rootId`, by the parent links of the whole list; a parent cycle ends the walk.
  [[nodiscard]] bool isInSubtree(const std::string& rootId, const std::string& id) const;
  // Above or below `target`: not itself, not into its own subtree, and only beside an issue of the same project
  // (`sameProject`); another parent is allowed and moves the dragged issue there.
  [[nodiscard]] bool canReorder(const tessarel::LineItem& dragged, const tessarel::LineItem& target,
                                bool sameProject) const;
  // Onto `target`'s middle: not itself, not its current parent, not into its own subtree, and only a type the
  // target's type takes as a child. Projects are not compared.
  [[nodiscard]] bool canReparent(const tessarel::LineItem& dragged, const tessarel::LineItem& target) const;

 private:
  SharedIssueList issues_;
};

}  // namespace cadix
