#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <cstddef>
#include <functional>

#include "shared/src/widgets/decorated_box.h"

namespace cadix {

struct TaskSelectionBarActions {
  std::function<void()> onCancel;
  // Given the "Set status" button, where the host anchors its status picker.
  std::function<void(Gtk::Widget&)> onSetStatus;
  std::function<void()> onDelete;
  std::function<void()> onSelectAll;
  // While a batch runs: "Set status" and "Delete" stay off.
  bool busy = false;
};

// Selection mode's bar on the primary container colour: "selection_cancel", the count ("n selected",
// "selection_count"), then "selection_select_all", "selection_set_status" and "selection_delete", the last two only
// with something selected. Named "task_selection_bar". Main loop only.
class TaskSelectionBar : public tessarel::DecoratedBox {
 public:
  TaskSelectionBar(std::size_t count, TaskSelectionBarActions actions);

 private:
  TaskSelectionBarActions actions_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label count_;
};

}  // namespace cadix
