#pragma once

#include <functional>
#include <string>

#include "hub/providers/task_panel_controller.h"

namespace Gtk {
class Widget;
}

// The task inspector's two link sections: the tasks a task waits for, and those that wait for it. They draw and call
// back; the inspector writes. Managed widgets; main loop only.
namespace cadix {

struct TaskUpstreamActions {
  // With the id of the task a row stands for.
  std::function<void(const std::string&)> open;
  std::function<void(const std::string&)> remove;
  // The "LINK A TASK" control, to anchor the menu at.
  std::function<void(Gtk::Widget&)> link;
};

// "No upstream dependencies.", or one row per link in the stored order ("task_inspector_upstream_row_" + id) with
// its "Remove dependency" button ("task_inspector_upstream_remove_" + id); then "LINK A TASK"
// ("task_inspector_link"). Named "task_inspector_upstream".
[[nodiscard]] Gtk::Widget* buildTaskUpstreamSection(const tessarel::LineItem& task, const TaskUpstreamActions& actions);

// "This task blocks nothing.", or one row per waiting task ("task_inspector_downstream_row_" + id). Named
// "task_inspector_downstream".
[[nodiscard]] Gtk::Widget* buildTaskDownstreamSection(const PanelTasks& downstream,
                                                      const std::function<void(const std::string&)>& open);

}  // namespace cadix
