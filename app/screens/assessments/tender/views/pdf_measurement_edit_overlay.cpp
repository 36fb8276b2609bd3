/*
 * Turns mouse, wheel and key events over the page into calls on the editor and the page view.
 * Events arrive in overlay pixels: hit tests and click distances use those, while the editor is
 * given fractions of the page. A press with the select tool starts a pan, a resize or a move,
 * motion feeds it, and a release or a broken grab ends it through `endSelectGesture()`, which
 * pairs each `beginMove` with an `endMove`. Nothing is redrawn from the handlers: the editor's
 * notification does that.
 */
#include "app/screens/assessments/tender/views/pdf_measurement_edit_overlay.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/screens/assessments/tender/widgets/pdf_edit_overlay_painter.h"
#include "app/services/measurement/pdf_edit_hit_test.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "platform/pdf/pdf_page_view.h"

namespace tessarel {

namespace {}  // namespace

PdfMeasurementEditOverlay::PdfMeasurementEditOverlay(PdfMeasurementEditorController& editor,
                                                     PdfMeasurementEditOverlayOptions options)
    : editor_(editor), options_(std::move(options)) {
  set_name("pdf_measurement_edit_overlay");
  // Keys arrive only while the overlay has the focus, which a press takes with `grab_focus`.
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::SCROLL_MASK |
             Gdk::SMOOTH_SCROLL_MASK | Gdk::KEY_PRESS_MASK);
  subscription_ = editor_.addListener([this] {
    updateCursor();
    queue_draw();
  });
  // Before this there is no window to put a cursor on, and `updateCursor()` returns without doing
  // anything.
  signal_realize().connect([this] { updateCursor(); });
  // The pointer taken away mid-gesture ends it as a cancel.
  signal_grab_broken_event().connect([this](GdkEventGrabBroken*) {
    cancelGesture();
    return false;
  });
}

PdfMeasurementEditOverlay::~PdfMeasurementEditOverlay() = default;

Size2D PdfMeasurementEditOverlay::size() const {
  return {static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())};
}

// Maps pixels to the range 0 to 1 on both axes: on a page 600 wide, x = 300 gives 0.5, and x =
// 650, from a drag past the edge, is held at 1. An overlay without a size gives the origin instead
// of dividing by zero.
Point2D PdfMeasurementEditOverlay::pagePoint(Point2D viewPoint) const {
  const Size2D area = size();
  if (area.width <= 0 || area.height <= 0) return {};
  return {std::clamp(viewPoint.x / area.width, 0.0, 1.0), std::clamp(viewPoint.y / area.height, 0.0, 1.0)};
}

bool PdfMeasurementEditOverlay::takesPointer() const { return !options_.pointerEnabled || options_.pointerEnabled(); }

bool PdfMeasurementEditOverlay::viewerReady() const { return options_.viewer && options_.viewer->isReady(); }

bool PdfMeasurementEditOverlay::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const PdfEditOverlayPainter painter(editor_, options_.unitSystem, options_.areaColor, options_.distanceColor,
                                      options_.selectionColor, options_.showLabels);
  painter.paint(context->cobj(), size());
  return true;
}

bool PdfMeasurementEditOverlay::on_button_press_event(GdkEventButton* event) {
  // With pointer input off this returns false and the event goes on to the widgets behind. With it
  // on, other buttons are swallowed, and so are the extra double-click events GDK sends besides
  // the plain presses.
  if (!takesPointer() || event->type != GDK_BUTTON_PRESS || event->button != 1) return takesPointer();
  grab_focus();
  const Point2D position{event->x, event->y};
  pressPosition_ = position;
  if (hoveredHandle_) {
    hoveredHandle_.reset();
    updateCursor();
  }
  const Point2D page = pagePoint(position);
  switch (editor_.tool()) {
    case PdfMeasureTool::polygon:
      // The press just moves the loose end of the polygon; the vertex is placed on release, once
      // it is known that this was no drag.
      editor_.updatePolygonCursor(page);
      break;
    case PdfMeasureTool::select: {
      const std::shared_ptr<Annotation> selected = editor_.selectedAnnotation();
      // The selected annotation's handles are tried before any annotation, so a handle lying over
      // a neighbour resizes instead of selecting the neighbour.
      if (const std::optional<int> handle = PdfEditHitTest::handleAt(selected.get(), size(), position)) {
        activeHandle_ = handle;
        editor_.beginMove();
        break;
      }
      const std::optional<std::size_t> hit = PdfEditHitTest::annotationAt(editor_.annotations(), size(), position);
      editor_.select(hit);
      // A press on empty page clears the selection and starts a pan.
      if (!hit) {
        panning_ = true;
        lastRootPosition_ = {event->x_root, event->y_root};
        break;
      }
      moving_ = true;
      // Kept in pixels and moved along with each motion event, so the editor is given small steps
      // and not the distance from the press.
      moveAnchor_ = position;
      editor_.beginMove();
      break;
    }
    case PdfMeasureTool::line:
    case PdfMeasureTool::rectangle:
      editor_.beginDraft(page);
      break;
  }
  return true;
}

bool PdfMeasurementEditOverlay::on_motion_notify_event(GdkEventMotion* event) {
  if (!takesPointer()) return false;
  const Point2D position{event->x, event->y};
  // Motion without the left button held is hovering and must not feed a gesture.
  if ((event->state & GDK_BUTTON1_MASK) == 0) {
    hover(position);
    return true;
  }
  const Point2D page = pagePoint(position);
  switch (editor_.tool()) {
    case PdfMeasureTool::polygon:
      editor_.updatePolygonCursor(page);
      break;
    case PdfMeasureTool::select:
      if (panning_) {
        const Point2D root{event->x_root, event->y_root};
        if (viewerReady()) options_.viewer->panBy({root.x - lastRootPosition_.x, root.y - lastRootPosition_.y});
        // Advanced even when the viewer is not ready, so the page does not jump by the missed
        // distance once it is.
        lastRootPosition_ = root;
      } else if (activeHandle_) {
        editor_.resizeSelectedHandle(*activeHandle_, page);
      } else if (moving_ && moveAnchor_) {
        const Size2D area = size();
        const Point2D delta{position.x - moveAnchor_->x, position.y - moveAnchor_->y};
        moveAnchor_ = position;
        // The step is scaled but not clamped like a point, since it may be negative: 6 pixels to
        // the left on a page 600 wide is -0.01.
        if (area.width > 0 && area.height > 0) editor_.translateSelected({delta.x / area.width, delta.y / area.height});
      }
      break;
    case PdfMeasureTool::line:
    case PdfMeasureTool::rectangle:
      editor_.updateDraft(page);
      break;
  }
  return true;
}

bool PdfMeasurementEditOverlay::on_button_release_event(GdkEventButton* event) {
  if (!takesPointer() || event->button != 1) return takesPointer();
  const Point2D position{event->x, event->y};
  // Taken and cleared in one step, so a later release without its own press is not mistaken for a
  // click.
  const std::optional<Point2D> press = std::exchange(pressPosition_, std::nullopt);
  switch (editor_.tool()) {
    case PdfMeasureTool::polygon: {
      // A drag places no vertex.
      if (!press || distanceBetween(*press, position) > kDragThreshold) break;
      const std::vector<Point2D>& vertices = editor_.polygonVertices();
      const Size2D area = size();
      // Vertices are stored as page fractions and scaled back to pixels here, so the closing
      // distance is the same on screen at any zoom. With fewer than three vertices a click near
      // the first one adds another.
      if (vertices.size() >= 3 && distanceBetween({vertices.front().x * area.width, vertices.front().y * area.height},
                                                  position) <= PdfEditOverlayPainter::kCloseTargetRadius) {
        editor_.closePolygon();
      } else {
        editor_.addPolygonVertex(pagePoint(position));
      }
      break;
    }
    case PdfMeasureTool::select:
      (void)endSelectGesture();
      break;
    case PdfMeasureTool::line:
    case PdfMeasureTool::rectangle:
      // A drag of exactly 8 pixels commits, one of 7.9 is dropped. A release whose press was not
      // seen is dropped as well.
      if (press && distanceBetween(*press, position) >= kDragThreshold) {
        editor_.commitDraft();
      } else {
        editor_.cancelDrafts();
      }
      break;
  }
  return true;
}

void PdfMeasurementEditOverlay::cancelGesture() {
  pressPosition_.reset();
  if (!endSelectGesture()) editor_.cancelDrafts();
}

// Tests in the same order as the motion handler and ends one gesture per call. Its result tells
// `cancelGesture()` whether drafts are still to be cancelled.
bool PdfMeasurementEditOverlay::endSelectGesture() {
  if (panning_) {
    panning_ = false;
  } else if (activeHandle_) {
    activeHandle_.reset();
    editor_.endMove();
  } else if (moving_) {
    moving_ = false;
    moveAnchor_.reset();
    editor_.endMove();
  } else {
    return false;
  }
  return true;
}

void PdfMeasurementEditOverlay::hover(Point2D point) {
  switch (editor_.tool()) {
    case PdfMeasureTool::polygon:
      editor_.updatePolygonCursor(pagePoint(point));
      break;
    case PdfMeasureTool::select: {
      const std::shared_ptr<Annotation> selected = editor_.selectedAnnotation();
      const std::optional<int> handle = PdfEditHitTest::handleAt(selected.get(), size(), point);
      // The cursor is touched just when the handle under the pointer changes, not on each motion
      // event.
      if (handle != hoveredHandle_) {
        hoveredHandle_ = handle;
        updateCursor();
      }
      break;
    }
    case PdfMeasureTool::line:
    case PdfMeasureTool::rectangle:
      break;
  }
}

bool PdfMeasurementEditOverlay::on_scroll_event(GdkEventScroll* event) {
  if (!takesPointer()) return false;
  if (!viewerReady()) return true;
  platform::PdfPageView& viewer = *options_.viewer;
  const platform::PdfPoint notches = platform::PdfPageView::scrollNotches(event);
  if ((event->state & GDK_CONTROL_MASK) != 0) {
    // One notch down the y axis gives -1 and divides the zoom by `kWheelZoomStep`; one the other
    // way multiplies by it. Smooth scrolling gives fractions of a notch, which the power handles
    // too.
    const double steps = -(notches.x + notches.y);
    const double zoom = std::clamp(viewer.zoom() * std::pow(platform::PdfPageView::kWheelZoomStep, steps),
                                   options_.minZoom, options_.maxZoom);
    int x = 0;
    int y = 0;
    // `zoomAbout` is given a point in the viewer's coordinates, not the overlay's. If GTK cannot
    // translate between the two, the zoom is left alone.
    if (translate_coordinates(viewer, static_cast<int>(std::lround(event->x)), static_cast<int>(std::lround(event->y)),
                              x, y)) {
      viewer.zoomAbout({static_cast<double>(x), static_cast<double>(y)}, zoom);
    }
    return true;
  }
  if (viewer.zoom() > 0) {
    viewer.panBy({-notches.x * platform::PdfPageView::kScrollStep, -notches.y * platform::PdfPageView::kScrollStep});
  }
  return true;
}

// Returning false passes the key on to the rest of the window. Escape works in stages: it drops a
// draft first, then the selection, and with neither it is passed on.
bool PdfMeasurementEditOverlay::on_key_press_event(GdkEventKey* event) {
  switch (event->keyval) {
    case GDK_KEY_Escape:
      if (editor_.hasDraft()) {
        editor_.cancelDrafts();
        return true;
      }
      if (editor_.selectedIndex()) {
        editor_.select(std::nullopt);
        return true;
      }
      return false;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
    case GDK_KEY_BackSpace:
      if (!editor_.selectedIndex()) return false;
      editor_.deleteSelected();
      return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      if (editor_.polygonVertices().size() < 3) return false;
      editor_.closePolygon();
      return true;
    default:
      return false;
  }
}

void PdfMeasurementEditOverlay::updateCursor() {
  const Glib::RefPtr<Gdk::Window> window = get_window();
  if (!window) return;
  const char* name = "crosshair";
  if (editor_.tool() == PdfMeasureTool::select) name = hoveredHandle_ ? "nwse-resize" : "default";
  // Compares addresses, not text. That works because the names are literals in this function; one
  // built at run time would need a text comparison.
  if (name == cursorName_) return;
  cursorName_ = name;
  window->set_cursor(Gdk::Cursor::create(get_display(), name));
}

}  // namespace tessarel
