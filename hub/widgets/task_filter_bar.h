#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hub/providers/issue_list_filter.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel {
class User;
class WrapBox;
}  // namespace tessarel

namespace cadix {

// The values a list shows in its filter bar and the callbacks that report the user's changes. The list owns the
// values and calls TaskFilterBar::update after each change; the bar never filters.
struct TaskFilterBarOptions {
  std::string query;
  std::function<void(const std::string&)> onQueryChanged;
  std::vector<tessarel::ProcessingStatus> statusOptions;
  std::vector<tessarel::ProcessingStatus> selectedStatuses;
  std::function<void(std::vector<tessarel::ProcessingStatus>)> onStatusesChanged;
  std::vector<std::shared_ptr<tessarel::User>> assigneeOptions;
  std::set<std::string> selectedAssigneeIds;
  bool includeUnassigned = false;
  std::function<void(std::set<std::string>, bool)> onAssigneesChanged;
  std::string hintText = "Search tasks";
  SortOrder sortOrder = SortOrder::updatedAtNewest;
  std::function<void(SortOrder)> onSortChanged;
};

// The search field ("task_filter_search", clear button "task_filter_search_clear") and the chips "task_filter_status",
// "task_filter_assignee" (only with options) and "task_filter_sort", each with its label "<chip>_label" and, while
// active and clearable, "<chip>_clear". One row while the width inside the padding leaves 180 px beside the chips,
// else the field over the wrapped chips. Named "task_filter_bar". Main loop only.
class TaskFilterBar : public Gtk::Box {
 public:
  explicit TaskFilterBar(TaskFilterBarOptions options);
  ~TaskFilterBar() override;

  // New values from the list: the chips are made again; the field takes the query only when it differs from its own
  // text, so the caret stays where the user left it.
  void update(TaskFilterBarOptions options);

  [[nodiscard]] bool oneRow() const { return oneRow_; }

  // The layout rule: one row when innerWidth − (chips × 198 + 8) is at least 180.
  [[nodiscard]] static bool fitsOneRow(double innerWidth, int chipCount);
  // "Status", the one status's label, or n + " statuses".
  [[nodiscard]] static std::string statusChipLabel(const std::vector<tessarel::ProcessingStatus>& selected);
  // "Assignee", "Unassigned", the one user's short name (the first option's when the id matches none), or
  // n + " assignees".
  [[nodiscard]] static std::string assigneeChipLabel(const std::vector<std::shared_ptr<tessarel::User>>& options,
                                                     const std::set<std::string>& ids, bool unassigned);
  // "Updated", "Sort", "A→Z", "Z→A", "Starred"; active unless `updatedAtNewest`.
  [[nodiscard]] static std::string sortChipLabel(SortOrder order);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void buildChips();
  void relayout();
  void openStatuses(Gtk::Widget& anchor);
  void openAssignees(Gtk::Widget& anchor);
  void openSort(Gtk::Widget& anchor);

  TaskFilterBarOptions options_;
  Gtk::Box lines_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box field_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Entry search_;
  std::unique_ptr<tessarel::WrapBox> chips_;
  bool updatingText_ = false;
  bool oneRow_ = true;
  bool wantOneRow_ = true;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater relayoutLater_{scope_, [this] { relayout(); }};
};

}  // namespace cadix
