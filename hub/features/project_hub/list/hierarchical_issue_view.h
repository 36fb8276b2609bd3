#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/providers/issue_batch_controller.h"
#include "hub/providers/issue_list_view_state.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class ExpandCollapseBar;
class FilteredEmptyState;
class IssueTreeView;
class ResizablePaneDivider;
class TaskFilterBar;

struct HierarchicalIssueViewOptions {
  // The project an issue belongs to; the List tab gives its own for every issue.
  std::function<std::string(const tessarel::LineItem&)> projectIdFor;
  // The sort of a list shown for the first time.
  SortOrder initialSortOrder = SortOrder::updatedAtNewest;
  std::string searchHint = "Search tasks";
  // The rows' cards edit their issues, and rows may be dragged.
  bool editing = true;
};

// The List tab's forest with its filter bar, its expand and collapse bar and, in selection mode, the selection bar;
// "No issues yet" alone for an empty list. From 900 px wide and outside selection mode a row opens its issue in a
// side pane beside the list, behind a 14 px divider that resizes it. What the user set (the filter, the selection, the
// expanded rows, the pane) and the selection bar's batches are the list's IssueBatchController, by `key`, which the
// view binds: a view built again for the key shows them as they were, and a batch's or a drop's outcome is shown by
// the view bound when it ends. Named by `key`. Main loop only; `container` outlives the view.
class HierarchicalIssueView : public Gtk::Box {
 public:
  HierarchicalIssueView(tessarel::platform::ProviderContainer& container, const std::string& key,
                        SharedIssueList issues, HierarchicalIssueViewOptions options);
  ~HierarchicalIssueView() override;

  // Another list object: the state follows it (selection, default statuses, the pane), then one rebuild.
  void setIssues(SharedIssueList issues);

  [[nodiscard]] const IssueListViewState& state() const;
  [[nodiscard]] IssueBatchController& controller() { return *controller_; }
  [[nodiscard]] TaskFilterBar& filterBar() { return *filterBar_; }
  [[nodiscard]] IssueTreeView& treeView() { return *tree_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  [[nodiscard]] double layoutWidth() const;
  // Changes the list's state in its controller; the view shows it on a later turn.
  void change(const std::function<void(IssueListViewState&)>& change);

  tessarel::platform::ProviderContainer& container_;
  std::string key_;
  HierarchicalIssueViewOptions options_;
  // The list's, in the container; it outlives the view.
  IssueBatchController* controller_ = nullptr;
  Gtk::Label empty_;
  Gtk::Box main_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box selectionSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box expandSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box paneSlot_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::unique_ptr<TaskFilterBar> filterBar_;
  std::unique_ptr<IssueTreeView> tree_;
  std::unique_ptr<FilteredEmptyState> filteredEmpty_;
  std::string paneShownFor_;
  int width_ = 0;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
