#pragma once

#include <gtkmm/box.h>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

// The Measure page of the workspace ("measurements_tab_view"). Its child waits one frame: when first built it shows
// "Loading measurements..." ("measurements_tab_loading"), and after its first frame, while it still exists, the
// child. Kept across builds of its owner, it shows the loading text only once; `setChild` swaps the child later
// without it. Destroyed before its frame, it does nothing more. Main loop only.
class MeasurementsTabView : public Gtk::Box {
 public:
  MeasurementsTabView();
  ~MeasurementsTabView() override;

  // `child` is managed; the one given before is discarded.
  void setChild(Gtk::Widget& child);
  [[nodiscard]] bool ready() const { return ready_; }
  [[nodiscard]] Gtk::Widget* child() const { return child_; }

 private:
  void showReady();

  bool ready_ = false;
  Gtk::Widget* child_ = nullptr;
  Gtk::Widget* loading_ = nullptr;
  Gtk::Box slot_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
