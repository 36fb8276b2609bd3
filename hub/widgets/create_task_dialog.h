#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/utils/date_time.h"

namespace Gtk {
class Widget;
}

namespace tessarel {
class LineItem;
class User;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// The start / due button's text: "Set start / due dates", "From " + start, "Due " + due, or start " → " due, each
// in the date range editor's short form.
[[nodiscard]] std::string createTaskDatesText(const std::optional<tessarel::DateTime>& start,
                                              const std::optional<tessarel::DateTime>& due);

// Opens the create-task dialog for a child of `parent` in project `projectId` (its record from projectProvider, else
// one with only the id) over the window of `anchor`: a modal card from 900 px wide, a page over the whole window
// below, whose close is "Cancel". Completes with the created issue once it and its files are stored; none when the
// user cancelled or dismissed it. While a submit runs it cannot be dismissed; the flow finishes in the saves scope
// (CreateTaskController). Names: "create_task_dialog", "create_task_title", "create_task_type_dropdown" or
// "create_task_type_tag", "create_task_name_field", "create_task_dates", "create_task_clear_dates",
// "create_task_assignee", "create_task_unassign", "create_task_attach", "create_task_file_<i>" with
// "create_task_file_remove_<i>", "create_task_cancel" (wide) or "create_task_close" (compact), "create_task_confirm".
// Main loop only; `container` outlives the dialog.
[[nodiscard]] tessarel::platform::Future<std::optional<std::shared_ptr<tessarel::LineItem>>> showCreateTaskDialog(
    tessarel::platform::ProviderContainer& container, Gtk::Widget& anchor, std::string projectId,
    std::shared_ptr<tessarel::LineItem> parent);

}  // namespace cadix
