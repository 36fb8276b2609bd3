/*
 * Keeps a filter over a shared issue list and shows either a body made by the host or a no-matches
 * state. Changes from the filter bar and from setIssues() are first stored and then requested as a
 * coalesced rebuild, and only the constructor rebuilds directly. Each rebuild refreshes the bar,
 * filters the list, and then updates the existing body or replaces it.
 */
#include "hub/features/project_hub/list/filtered_issues_view.h"

#include <utility>

#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/task_filter_bar.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {

// A null list becomes an empty one, so `issues_` can be dereferenced everywhere without a test.
FilteredIssuesView::FilteredIssuesView(SharedIssueList issues, Builder builder, bool expand, Updater updater)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      issues_(issues ? std::move(issues) : std::make_shared<const IssueList>()),
      builder_(std::move(builder)),
      expand_(expand),
      updater_(std::move(updater)) {
  set_name("filtered_issues_view");
  filter_.applyDefaultStatuses(issueStatusOptions(*issues_, false));
  // The bar starts with blank options because rebuild() fills them in. It must exist before that
  // first call, which updates it straight away.
  bar_ = std::make_unique<TaskFilterBar>(TaskFilterBarOptions{});
  pack_start(*bar_, Gtk::PACK_SHRINK);
  pack_start(body_, expand_, expand_);
  rebuild();
}

// Defined here because the header only declares TaskFilterBar, and unique_ptr needs the complete
// type to destroy it.
FilteredIssuesView::~FilteredIssuesView() = default;

void FilteredIssuesView::setIssues(SharedIssueList issues) {
  // Compares the objects, not their contents: a new list with equal issues still leads to a
  // rebuild. Null keeps the current list.
  if (!issues || issues == issues_) return;
  issues_ = std::move(issues);
  filter_.widenDefaultStatuses(issueStatusOptions(*issues_, false));
  rebuildLater_.request();
}

void FilteredIssuesView::rebuild() {
  // The options come from the unfiltered list, so a status or assignee that is now filtered out
  // can still be picked. The handlers request a later rebuild so that the bar is not updated from
  // inside its own callback.
  bar_->update(TaskFilterBarOptions{.query = filter_.query,
                                    .onQueryChanged =
                                        [this](const std::string& text) {
                                          filter_.query = text;
                                          rebuildLater_.request();
                                        },
                                    .statusOptions = issueStatusOptions(*issues_, false),
                                    .selectedStatuses = filter_.statuses,
                                    .onStatusesChanged =
                                        [this](std::vector<tessarel::ProcessingStatus> statuses) {
                                          filter_.chooseStatuses(std::move(statuses));
                                          rebuildLater_.request();
                                        },
                                    .assigneeOptions = issueAssigneeOptions(*issues_, false),
                                    .selectedAssigneeIds = filter_.assigneeIds,
                                    .includeUnassigned = filter_.includeUnassigned,
                                    .onAssigneesChanged =
                                        [this](std::set<std::string> ids, bool unassigned) {
                                          filter_.assigneeIds = std::move(ids);
                                          filter_.includeUnassigned = unassigned;
                                          rebuildLater_.request();
                                        },
                                    .sortOrder = filter_.sortOrder,
                                    .onSortChanged =
                                        [this](SortOrder order) {
                                          filter_.sortOrder = order;
                                          rebuildLater_.request();
                                        }});
  bar_->show();
  const SharedIssueList shown = flatFilteredIssues(issues_, filter_);
  // Both conditions count. Five issues filtered down to none give the no-matches state, but an
  // empty list with no active filter still goes to the builder.
  const bool noMatches = shown->empty() && filter_.anyActive();
  // Updating needs a body that is on show. After a no-matches pass `built_` is null, so the
  // builder runs again even when there is an updater.
  if (updater_ && built_ && !noMatches) {
    updater_(*built_, shown);
    return;
  }
  tessarel::discardChildren(body_);
  // The widget it pointed to has just been discarded, and body() must not hand it out.
  built_ = nullptr;
  Gtk::Widget* content = nullptr;
  if (noMatches) {
    content = Gtk::manage(FilteredEmptyState::noMatches().release());
  } else if (builder_) {
    content = builder_(shown);
    built_ = content;
  }
  // With no builder, or one that returns null, the area stays empty and the next rebuild tries
  // again.
  if (!content) return;
  body_.pack_start(*content, expand_, expand_);
  body_.show();
  content->show_all();
}

}  // namespace cadix
