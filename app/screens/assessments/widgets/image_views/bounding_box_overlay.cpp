/*
 * Turns GTK pointer events into calls on the box state and paints what that state holds. A press
 * sets pressed_, which routes motion to dragUpdate rather than hover until the release clears it.
 * The state answers through onRedraw, which both repaints and refreshes the cursor.
 */
#include "app/screens/assessments/widgets/image_views/bounding_box_overlay.h"

#include <gdkmm/cursor.h>
#include <gdkmm/window.h>

#include "app/screens/assessments/widgets/image_views/bounding_box_painter.h"

namespace tessarel {

namespace {

const char* cursorName(BoxCursor cursor) {
  switch (cursor) {
    case BoxCursor::resizeDiagonalDown:
      return "nwse-resize";
    case BoxCursor::resizeDiagonalUp:
      return "nesw-resize";
    case BoxCursor::resizeRow:
      return "row-resize";
    case BoxCursor::resizeColumn:
      return "col-resize";
    case BoxCursor::grabbing:
      return "grabbing";
    case BoxCursor::grab:
      return "grab";
    case BoxCursor::cell:
      return "cell";
    case BoxCursor::crosshair:
      return "crosshair";
    case BoxCursor::pointer:
      return "pointer";
  }
  return "default";
}

}  // namespace

BoundingBoxOverlay::BoundingBoxOverlay() {
  set_name("bounding_box_overlay");
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  state_.onRedraw = [this] {
    queue_draw();
    updateCursor();
  };
}

bool BoundingBoxOverlay::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  paintBoundingBoxes(cr, state_, width, height);
  // The new rectangle needs both of its points, and is painted after the boxes so that it lies
  // over them.
  if (state_.creating() && state_.dragPoint() && state_.creationPoint()) {
    paintCreatingBox(cr, *state_.dragPoint(), *state_.creationPoint());
  }
  return true;
}

bool BoundingBoxOverlay::on_button_press_event(GdkEventButton* event) {
  // A double click also delivers GDK_2BUTTON_PRESS; the type test drops it, so one press does not
  // call dragStart twice.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS || !state_.isActive()) return false;
  pressed_ = true;
  state_.dragStart({event->x, event->y}, get_allocated_width(), get_allocated_height());
  return true;
}

bool BoundingBoxOverlay::on_motion_notify_event(GdkEventMotion* event) {
  // A drag already begun keeps its updates even if the state turns inactive meanwhile. The release
  // handler likewise asks only pressed_, so dragEnd still follows.
  if (!state_.isActive() && !pressed_) return false;
  if (pressed_) {
    state_.dragUpdate({event->x, event->y}, get_allocated_width(), get_allocated_height());
  } else {
    state_.hover({event->x, event->y}, get_allocated_width(), get_allocated_height());
  }
  return true;
}

bool BoundingBoxOverlay::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !pressed_) return false;
  pressed_ = false;
  state_.dragEnd(get_allocated_width(), get_allocated_height());
  return true;
}

void BoundingBoxOverlay::updateCursor() {
  // The widget has no Gdk window until it is realised; a call before that does nothing.
  const Glib::RefPtr<Gdk::Window> window = get_window();
  if (!window) return;
  window->set_cursor(Gdk::Cursor::create(get_display(), cursorName(state_.cursor())));
}

}  // namespace tessarel
