#pragma once

#include <gtkmm/drawingarea.h>

#include "app/services/images/bounding_box_overlay_state.h"

namespace tessarel {

// The damage box layer: a drawing area laid exactly over the fitted image, painting the boxes of its state and
// feeding it the pointer (press starts a drag, motion with the button held updates it, release ends it, motion
// without a button hovers) in the area's pixels, with its allocation at the event as the layer size. While the
// state is inactive the pointer is ignored and the boxes are only painted. Main loop only.
class BoundingBoxOverlay : public Gtk::DrawingArea {
 public:
  BoundingBoxOverlay();

  [[nodiscard]] BoundingBoxOverlayState& state() { return state_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void updateCursor();

  BoundingBoxOverlayState state_;
  bool pressed_ = false;
};

}  // namespace tessarel
