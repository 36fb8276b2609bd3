#pragma once

// A drawing canvas in a window of its own, driven as a user drives it: pointer presses, moves and releases, and
// touches, synthesised through GDK on the canvas's surface. What the canvas tells its host is recorded.

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "canvas/src/views/painter_canvas.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

inline constexpr int kCanvasWidth = 400;
inline constexpr int kCanvasHeight = 300;

inline const Paint& kShapePaint() {
  static const Paint paint{.color = Color{0xFF2563EB}, .strokeWidth = 2, .style = PaintStyle::stroke};
  return paint;
}

inline std::shared_ptr<const RectangleDrawable> rectangleAt(Point2D centre, Size2D size = {100, 60}) {
  return std::make_shared<const RectangleDrawable>(kShapePaint(), centre, size);
}

inline std::shared_ptr<const TextDrawable> textAt(Point2D centre, std::string text, double rotation = 0) {
  return std::make_shared<const TextDrawable>(
      centre, TextStyle{.fontSize = 20, .fontWeight = 700, .color = Color{0xFF111827}}, std::move(text), rotation);
}

// Settings with the free-style mode `mode`, drawing red strokes 4 wide.
inline PainterSettings freeStyle(FreeStyleMode mode) {
  PainterSettings settings;
  settings.freeStyleSettings = {.mode = mode, .color = Color{0xFFDC2626}, .strokeWidth = 4};
  return settings;
}

class CanvasTestWindow {
 public:
  explicit CanvasTestWindow(PainterSettings settings = {}, DrawableList drawables = {})
      : controller(PainterControllerValue(std::make_shared<const PainterSettings>(std::move(settings)),
                                          std::move(drawables))) {
    window.set_default_size(kCanvasWidth, kCanvasHeight);
    window.set_name("canvas_test_window");
    canvas = std::make_unique<PainterCanvas>(
        controller, PainterCanvas::Callbacks{
                        .onDrawableCreated = [this](const DrawablePtr& drawable) { created.push_back(drawable); },
                        .onDrawableDeleted = [this](const DrawablePtr& drawable) { deleted.push_back(drawable); },
                        .onDrawableEdited = [this](const DrawablePtr& drawable) { edited.push_back(drawable); }});
    window.add(*canvas);
    window.show_all();
    EXPECT_TRUE(waitForPaintedFrame(*canvas));
    pumpEvents();
  }
  ~CanvasTestWindow() {
    canvas.reset();
    window.hide();
  }

  [[nodiscard]] Gtk::DrawingArea& surface() const { return canvas->surface(); }

  void press(Point2D at, guint button = 1) { buttonEvent(GDK_BUTTON_PRESS, at, button); }
  void release(Point2D at, guint button = 1) {
    buttonEvent(GDK_BUTTON_RELEASE, at, button);
    held_ = 0;
  }
  // A motion of the mouse, with the button held since the last press.
  void moveTo(Point2D at) {
    GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(surface().get_window()->gobj()));
    event->motion.x = at.x;
    event->motion.y = at.y;
    event->motion.state = held_ == 0 ? 0 : (GDK_BUTTON1_MASK << (held_ - 1));
    event->motion.time = GDK_CURRENT_TIME;
    send(event);
  }
  // Press at `from`, `steps` moves to `to` in even steps, release there.
  void drag(Point2D from, Point2D to, int steps = 4, guint button = 1) {
    press(from, button);
    for (int i = 1; i <= steps; ++i) {
      moveTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    release(to, button);
  }
  void tap(Point2D at) {
    press(at);
    release(at);
  }
  // A click of the first button on another widget of the canvas (a page above the surface), in its coordinates.
  static void clickOn(Gtk::Widget& widget, Point2D at) {
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
      event->button.button = 1;
      event->button.x = at.x;
      event->button.y = at.y;
      event->button.time = GDK_CURRENT_TIME;
      gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_widget_event(widget.gobj(), event);
      gdk_event_free(event);
    }
    pumpEvents();
  }

  // Touches of finger `finger` (1 and up).
  void touchBegin(int finger, Point2D at) { touchEvent(GDK_TOUCH_BEGIN, finger, at); }
  void touchMove(int finger, Point2D at) { touchEvent(GDK_TOUCH_UPDATE, finger, at); }
  void touchEnd(int finger, Point2D at) { touchEvent(GDK_TOUCH_END, finger, at); }

  // The controller's view transformation of a uniform zoom by `zoom` that keeps `fixed` in place.
  void zoomAbout(double zoom, Point2D fixed) {
    Matrix4 matrix = kIdentityMatrix4;
    matrix[0] = matrix[5] = matrix[10] = zoom;
    matrix[12] = fixed.x - zoom * fixed.x;
    matrix[13] = fixed.y - zoom * fixed.y;
    controller.viewTransform.setValue(matrix);
  }

  // The canvas as drawn now, over nothing (transparent where it paints nothing).
  [[nodiscard]] Cairo::RefPtr<Cairo::ImageSurface> render() const { return renderWidget(*canvas); }

  PainterController controller;
  std::vector<DrawablePtr> created, deleted, edited;
  Gtk::Window window;
  std::unique_ptr<PainterCanvas> canvas;

 private:
  void buttonEvent(GdkEventType type, Point2D at, guint button) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(surface().get_window()->gobj()));
    event->button.button = button;
    event->button.x = at.x;
    event->button.y = at.y;
    event->button.time = GDK_CURRENT_TIME;
    if (type == GDK_BUTTON_PRESS) held_ = button;
    send(event);
  }

  void touchEvent(GdkEventType type, int finger, Point2D at) {
    GdkEvent* event = gdk_event_new(type);
    event->touch.window = GDK_WINDOW(g_object_ref(surface().get_window()->gobj()));
    event->touch.sequence = reinterpret_cast<GdkEventSequence*>(static_cast<std::intptr_t>(finger));
    event->touch.x = at.x;
    event->touch.y = at.y;
    event->touch.time = GDK_CURRENT_TIME;
    send(event);
  }

  void send(GdkEvent* event) {
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(surface().gobj()), event);
    gdk_event_free(event);
    pumpEvents();
  }

  guint held_ = 0;
};

}  // namespace tessarel::test
