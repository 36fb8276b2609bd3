#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "hub/providers/issue_list_filter.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace cadix {

class TaskFilterBar;

// The filter bar over a flat presentation of issues (the Board, Flow and Gantt bodies): it owns the filter, starting
// with the default statuses of the list's own issues and the host's order, and hands `builder` the filtered list, the
// very object it was given while nothing is active. With an active filter (a sort other than the default included)
// and nothing left it shows "No items match the current filters." instead. Named "filtered_issues_view". Main loop
// only.
class FilteredIssuesView : public Gtk::Box {
 public:
  using Builder = std::function<Gtk::Widget*(const SharedIssueList&)>;
  // Hands a body that `builder` made a new filtered list, for bodies that rebind what they show rather than being
  // built again.
  using Updater = std::function<void(Gtk::Widget& body, const SharedIssueList&)>;

  // `expand`: the body fills the height under the bar. With `updater`, the body is built once and kept while there is
  // something to show.
  FilteredIssuesView(SharedIssueList issues, Builder builder, bool expand, Updater updater = {});
  ~FilteredIssuesView() override;

  // Another list object widens a still-default status filter to its new open statuses.
  void setIssues(SharedIssueList issues);

  [[nodiscard]] const IssueListFilter& filter() const { return filter_; }
  // The body the builder made, while it is shown.
  [[nodiscard]] Gtk::Widget* body() const { return built_; }

 private:
  void rebuild();

  SharedIssueList issues_;
  Builder builder_;
  bool expand_;
  Updater updater_;
  // The body `builder_` made, while it is shown.
  Gtk::Widget* built_ = nullptr;
  IssueListFilter filter_;
  std::unique_ptr<TaskFilterBar> bar_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
