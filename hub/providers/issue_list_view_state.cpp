/*
 * Keeps the list, its filter, the selection and the side pane in step with each other. A new list
 * or a filter change ends in refilter(), which starts again from the whole list and passes the
 * outcome to the tree. The selection is kept as ids apart from the filter, so a selected issue
 * that a filter hides stays selected.
 */
#include "hub/providers/issue_list_view_state.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "shared/src/models/line_item.h"

namespace cadix {

void IssueListViewState::setIssues(SharedIssueList issues) {
  // A null list before any other passes this test and becomes an empty one, which then counts as
  // the first list. A null later on empties the view and clears the selection.
  if (issues == issues_ && issues_) return;
  const bool first = !issues_;
  issues_ = issues ? std::move(issues) : std::make_shared<const IssueList>();
  statusOptions_ = issueStatusOptions(*issues_, true);
  assigneeOptions_ = issueAssigneeOptions(*issues_, true);
  if (first) {
    filter_.applyDefaultStatuses(statusOptions_);
  } else {
    // Only the list's own entries count here, not children found merely inside a parent.
    std::unordered_set<std::string> ids;
    for (const auto& issue : *issues_) {
      if (issue && issue->id) ids.insert(*issue->id);
    }
    std::erase_if(selectedIds_, [&](const std::string& id) { return !ids.contains(id); });
    if (selectedIds_.empty()) selectionMode_ = false;
    filter_.widenDefaultStatuses(statusOptions_);
    if (paneIssueId_ && !ids.contains(*paneIssueId_)) closePane();
  }
  // Comes last because the status filter may just have changed above.
  refilter();
}

bool IssueListViewState::anyFilteredParent() const {
  return filtered_ && std::any_of(filtered_->begin(), filtered_->end(),
                                  [](const auto& issue) { return issue && !issue->childLineItems.empty(); });
}

void IssueListViewState::setQuery(std::string query) {
  filter_.query = std::move(query);
  refilter();
}

void IssueListViewState::chooseStatuses(std::vector<tessarel::ProcessingStatus> statuses) {
  filter_.chooseStatuses(std::move(statuses));
  refilter();
}

void IssueListViewState::chooseAssignees(std::set<std::string> ids, bool includeUnassigned) {
  filter_.assigneeIds = std::move(ids);
  filter_.includeUnassigned = includeUnassigned;
  refilter();
}

void IssueListViewState::setSortOrder(SortOrder order) {
  filter_.sortOrder = order;
  refilter();
}

void IssueListViewState::refilter() {
  filtered_ = treeFilteredIssues(issues_, filter_);
  // An empty result is not passed on, so the tree still holds the issues of the last non-empty
  // one; filtered() tells whether there is anything to show.
  if (filtered_ && !filtered_->empty()) tree_.setIssues(filtered_, filter_.sortOrder);
}

void IssueListViewState::enterSelection(const std::string& id) {
  selectionMode_ = true;
  if (!isSelected(id)) selectedIds_.push_back(id);
}

void IssueListViewState::toggleSelection(const std::string& id) {
  const auto found = std::find(selectedIds_.begin(), selectedIds_.end(), id);
  if (found != selectedIds_.end()) {
    selectedIds_.erase(found);
  } else {
    selectedIds_.push_back(id);
  }
  if (selectedIds_.empty()) selectionMode_ = false;
}

void IssueListViewState::selectAll() {
  selectedIds_.clear();
  if (!filtered_) return;
  for (const auto& issue : *filtered_) {
    if (issue && issue->id) selectedIds_.push_back(*issue->id);
  }
}

void IssueListViewState::exitSelection() {
  selectionMode_ = false;
  selectedIds_.clear();
}

bool IssueListViewState::isSelected(const std::string& id) const {
  return std::find(selectedIds_.begin(), selectedIds_.end(), id) != selectedIds_.end();
}

IssueList IssueListViewState::selectedItems() const {
  IssueList items;
  if (!issues_) return items;
  // Reads the whole list and not the filtered one, so selected issues hidden by a filter are
  // included.
  std::copy_if(issues_->begin(), issues_->end(), std::back_inserter(items),
               [this](const auto& issue) { return issue && issue->id && isSelected(*issue->id); });
  return items;
}

void IssueListViewState::openInPane(std::string issueId, std::string projectId) {
  paneIssueId_ = std::move(issueId);
  paneProjectId_ = std::move(projectId);
}

void IssueListViewState::closePane() {
  paneIssueId_.reset();
  paneProjectId_.reset();
}

void IssueListViewState::resizePane(double dx, double layoutWidth) {
  // Dragging left by 100 at layout width 900 asks for 580 from 480 and gives 526, the upper bound
  // of 900 − 360 − 14.
  paneWidth_ = clampPaneWidth(paneWidth_ - dx, layoutWidth);
}

bool IssueListViewState::paneAllowed(double layoutWidth) const {
  return layoutWidth >= kPaneMinLayoutWidth && !selectionMode_;
}

std::optional<double> IssueListViewState::shownPaneWidth(double layoutWidth) const {
  if (!paneIssueId_ || !paneAllowed(layoutWidth)) return std::nullopt;
  // The stored width is left as it is, so a layout that narrows and widens again gets its former
  // pane width back.
  return clampPaneWidth(paneWidth_, layoutWidth);
}

double IssueListViewState::clampPaneWidth(double width, double layoutWidth) {
  // std::clamp needs a lower bound no greater than the upper. At width 600 the difference is 226,
  // so the bound is raised to 320.
  const double upper = std::max(kPaneMinWidth, layoutWidth - kListMinWidth - kDividerWidth);
  return std::clamp(width, kPaneMinWidth, upper);
}

}  // namespace cadix
