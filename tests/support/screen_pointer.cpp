#include "tests/support/screen_pointer.h"

#include <gtkmm/widget.h>
// After gtkmm: Xlib's macros would break its headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <thread>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

namespace {

// Moves the pointer over the point (x, y) of `widget` and presses and releases `button` `times` times.
bool pressOnScreen(Gtk::Widget& widget, int x, int y, unsigned button, int times) {
  if (!widget.get_mapped()) return false;
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) return false;
  Display* server = gdk_x11_display_get_xdisplay(display);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(server, &event, &error, &major, &minor)) return false;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget.gobj());
  int inTop = 0;
  int inTopY = 0;
  if (!gtk_widget_translate_coordinates(widget.gobj(), toplevel, x, y, &inTop, &inTopY)) return false;
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &originX, &originY);
  XTestFakeMotionEvent(server, -1, originX + inTop, originY + inTopY, CurrentTime);
  XSync(server, False);
  pumpEvents();
  for (int time = 0; time < times; ++time) {
    for (const Bool press : {True, False}) {
      XTestFakeButtonEvent(server, button, press, CurrentTime);
      XSync(server, False);
      // The server's events reach the loop through the connection: give them a moment to arrive.
      for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pumpEvents();
      }
    }
  }
  return true;
}

}  // namespace

bool clickOnScreen(Gtk::Widget& widget, int x, int y) { return pressOnScreen(widget, x, y, 1, 1); }

bool scrollOnScreen(Gtk::Widget& widget, int x, int y, int notches) {
  // X reports the wheel as buttons 4 (up) and 5 (down).
  return pressOnScreen(widget, x, y, notches < 0 ? 4 : 5, notches < 0 ? -notches : notches);
}

bool clickOnScreen(Gtk::Widget& widget) {
  return clickOnScreen(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

}  // namespace tessarel::test
