#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class IssueBatchController;

// Selection mode's bar on the primary container colour: "selection_cancel", the count ("n selected",
// "selection_count"), then "selection_select_all", "selection_set_status" and "selection_delete", the last two only
// with something selected and no batch running. It binds the list's IssueBatchController (by the list's key): cancel
// and select all change its selection; "Set status" opens the status picker at the button and "Delete" asks "Delete
// <n> task(s)?" ("selection_delete"), and the controller runs the batch. `projectIdFor` gives an issue's project.
// Named "task_selection_bar". Main loop only; `container` outlives the bar.
class TaskSelectionBar : public tessarel::DecoratedBox {
 public:
  TaskSelectionBar(tessarel::platform::ProviderContainer& container, const std::string& listKey,
                   std::function<std::string(const tessarel::LineItem&)> projectIdFor);

 private:
  void showBatch(const IssueBatchController& batch);
  [[nodiscard]] static tessarel::platform::Future<void> settingStatus(TaskSelectionBar* self,
                                                                      tessarel::platform::CancellationToken alive,
                                                                      Gtk::Widget* anchor);
  [[nodiscard]] static tessarel::platform::Future<void> deleting(TaskSelectionBar* self,
                                                                 tessarel::platform::CancellationToken alive);

  // The list's, in the container; it outlives the bar.
  IssueBatchController* controller_ = nullptr;
  std::function<std::string(const tessarel::LineItem&)> projectIdFor_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label count_;
  Gtk::Button* setStatus_ = nullptr;
  Gtk::Button* delete_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
