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
class IssueBatchController;
class FilteredEmptyState;
class IssueTreeView;
class ResizablePaneDivider;
class TaskFilterBar;

struct HierarchicalIssueViewOptions {
  // The project an issue belongs to; the List tab gives its own for every issue.
  std::function<std::string(const tessarel::LineItem&)> projectIdFor;
  // Reloads the list; the batch actions await it.
  std::function<void()> onRefresh;
  SortOrder initialSortOrder = SortOrder::updatedAtNewest;
  std::string searchHint = "Search tasks";
  // The selection bar's "Set status" and "Delete" act only with one.
  tessarel::platform::ProviderContainer* container = nullptr;
};

// The List tab's forest with its filter bar, its expand and collapse bar and, in selection mode, the selection bar;
// "No issues yet" alone for an empty list. From 900 px wide and outside selection mode a row opens its issue in a
// side pane beside the list, behind a 14 px divider that resizes it. The selection bar's batches run on when the view
// goes; their outcome then shows nowhere. Named by `key`. Main loop only.
class HierarchicalIssueView : public Gtk::Box {
 public:
  HierarchicalIssueView(const std::string& key, SharedIssueList issues, HierarchicalIssueViewOptions options);
  ~HierarchicalIssueView() override;

  // Another list object: the state follows it (selection, default statuses, the pane), then one rebuild.
  void setIssues(SharedIssueList issues);

  [[nodiscard]] IssueListViewState& state() { return state_; }
  [[nodiscard]] TaskFilterBar& filterBar() { return *filterBar_; }
  [[nodiscard]] IssueTreeView& treeView() { return *tree_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  [[nodiscard]] double layoutWidth() const;
  void deleteSelected();
  void setSelectedStatus(Gtk::Widget& anchor);
  // The toast of a batch that ended, and the end of selection mode.
  void finishBatch(const std::optional<IssueBatchOutcome>& outcome);

  [[nodiscard]] static tessarel::platform::Future<void> deleting(HierarchicalIssueView* self,
                                                                 tessarel::platform::CancellationToken alive,
                                                                 IssueList items);
  // The toast of a drop that failed, while the view lives.
  [[nodiscard]] static tessarel::platform::Future<void> reportMove(
      HierarchicalIssueView* self, tessarel::platform::CancellationToken alive,
      tessarel::platform::Future<std::optional<std::string>> moving);
  [[nodiscard]] static tessarel::platform::Future<void> settingStatus(HierarchicalIssueView* self,
                                                                      tessarel::platform::CancellationToken alive,
                                                                      Gtk::Widget* anchor);

  HierarchicalIssueViewOptions options_;
  IssueListViewState state_;
  Gtk::Label empty_;
  Gtk::Box main_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box selectionSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box expandSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box paneSlot_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::unique_ptr<TaskFilterBar> filterBar_;
  std::unique_ptr<IssueTreeView> tree_;
  std::unique_ptr<FilteredEmptyState> filteredEmpty_;
  std::unique_ptr<IssueBatchController> batch_;
  std::string paneShownFor_;
  int width_ = 0;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
