#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class ScheduleController;

// Section 03 of a project: "+ Add a task" ("schedule_add_task") in the frame's header; at most one re-sequencing
// proposal ("schedule_proposals"), recomputed whenever the project's task list changes (a bar moved in the Gantt
// too); the programme strip ("schedule_strip": a progress bar while the calculation loads, the retry row when it
// failed, else the calendar, the forecast finish, the critical activities and the baselined ones); then the Gantt at
// its natural height. A failed task list is logged and shows no proposal. The proposals' state and their moves are the
// project's ScheduleController, which the view binds. The whole section scrolls as one. Named
// "ScheduleView". Main loop only; `container` outlives the view.
class ScheduleView : public Gtk::Box {
 public:
  ScheduleView(tessarel::platform::ProviderContainer& container, std::string projectId);
  ~ScheduleView() override;

  [[nodiscard]] ScheduleController& controller() const { return *controller_; }

 private:
  void rebuildProposals();
  void rebuildStrip();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  // The project's, in the container; it outlives the view.
  ScheduleController* controller_ = nullptr;
  Gtk::Box* proposals_ = nullptr;
  Gtk::Box* strip_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater proposalsLater_{scope_, [this] { rebuildProposals(); }};
};

}  // namespace cadix
