#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/providers/issue_list_filter.h"
#include "hub/providers/issue_tree.h"

namespace cadix {

// The state of the List tab's hierarchical issue view: the list it was given, its filter and the tree over the
// filtered issues, the selection mode, and the side pane's issue and width. The view owns one for its life and
// rebuilds after every change; nothing is stored. Toolkit-free. Main loop only.
class IssueListViewState {
 public:
  // The least width at which the side pane may show.
  static constexpr double kPaneMinLayoutWidth = 900;
  static constexpr double kPaneStartWidth = 480;
  static constexpr double kPaneMinWidth = 320;
  static constexpr double kDividerWidth = 14;
  static constexpr double kListMinWidth = 360;

  explicit IssueListViewState(SortOrder initialSortOrder) { filter_.sortOrder = initialSortOrder; }

  // The first list sets the default status filter; a later one (another object) drops selected ids no longer in it
  // (leaving selection mode when none is left), widens a still-default status filter, and closes a pane whose issue
  // left. The same object again changes nothing.
  void setIssues(SharedIssueList issues);

  [[nodiscard]] const SharedIssueList& issues() const { return issues_; }
  [[nodiscard]] const SharedIssueList& filtered() const { return filtered_; }
  [[nodiscard]] const IssueListFilter& filter() const { return filter_; }
  [[nodiscard]] const std::vector<tessarel::ProcessingStatus>& statusOptions() const { return statusOptions_; }
  [[nodiscard]] const std::vector<std::shared_ptr<tessarel::User>>& assigneeOptions() const { return assigneeOptions_; }
  // Some filtered issue has nested children: the expand and collapse bar shows.
  [[nodiscard]] bool anyFilteredParent() const;

  void setQuery(std::string query);
  // The user's choice: the status filter no longer follows new statuses.
  void chooseStatuses(std::vector<tessarel::ProcessingStatus> statuses);
  void chooseAssignees(std::set<std::string> ids, bool includeUnassigned);
  void setSortOrder(SortOrder order);

  [[nodiscard]] IssueTree& tree() { return tree_; }
  [[nodiscard]] const IssueTree& tree() const { return tree_; }

  void enterSelection(const std::string& id);
  // Leaves selection mode when the last one goes.
  void toggleSelection(const std::string& id);
  // Every issue that passes the filters, collapsed ones included: what a batch then touches is what the count says.
  void selectAll();
  void exitSelection();
  [[nodiscard]] bool selectionMode() const { return selectionMode_; }
  [[nodiscard]] const std::vector<std::string>& selectedIds() const { return selectedIds_; }
  [[nodiscard]] bool isSelected(const std::string& id) const;
  // The selected issues of the list, in list order.
  [[nodiscard]] IssueList selectedItems() const;

  // A second issue replaces the first.
  void openInPane(std::string issueId, std::string projectId);
  void closePane();
  [[nodiscard]] const std::optional<std::string>& paneIssueId() const { return paneIssueId_; }
  [[nodiscard]] const std::optional<std::string>& paneProjectId() const { return paneProjectId_; }
  // The stored width; a drag of `dx` (positive to the right) at layout width `layoutWidth` narrows it by dx, clamped.
  [[nodiscard]] double paneWidth() const { return paneWidth_; }
  void resizePane(double dx, double layoutWidth);
  // Wide enough and not selecting: rows open issues in the pane.
  [[nodiscard]] bool paneAllowed(double layoutWidth) const;
  // The width the pane shows at, none while it is closed or not allowed (selection mode keeps its issue for later).
  [[nodiscard]] std::optional<double> shownPaneWidth(double layoutWidth) const;

  // `width` within [320, W − 374], the upper bound never below 320.
  [[nodiscard]] static double clampPaneWidth(double width, double layoutWidth);

 private:
  void refilter();

  SharedIssueList issues_;
  SharedIssueList filtered_;
  IssueListFilter filter_;
  std::vector<tessarel::ProcessingStatus> statusOptions_;
  std::vector<std::shared_ptr<tessarel::User>> assigneeOptions_;
  IssueTree tree_;
  std::vector<std::string> selectedIds_;
  bool selectionMode_ = false;
  std::optional<std::string> paneIssueId_;
  std::optional<std::string> paneProjectId_;
  double paneWidth_ = kPaneStartWidth;
};

}  // namespace cadix
