#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Section 02 of a project: the whole job in one of three modes ("Flow", "Board", "List", starting at "Flow" and
// never kept: a new view starts there again), and "+ Add a task" ("flow_add_task"), which opens the capture sheet
// for the project. A failing load of the project's issue list is logged; the mode's body shows its own states.
// Named "FlowView". Main loop only; `container` outlives the view.
class FlowView : public Gtk::Box {
 public:
  enum class Mode { flow, board, list };

  FlowView(tessarel::platform::ProviderContainer& container, std::string projectId);

  [[nodiscard]] Mode mode() const { return mode_; }
  [[nodiscard]] static const char* ledeOf(Mode mode);

 private:
  void build();
  void setMode(int index);
  void addTask();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  Mode mode_ = Mode::flow;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
