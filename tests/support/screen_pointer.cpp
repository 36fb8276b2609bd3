#include "tests/support/screen_pointer.h"

#include <gtkmm/label.h>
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

// The X server with its XTEST extension, the pointer moved over the point (x, y) of `widget`; null when the widget is
// not on screen or the server has no XTEST.
Display* pointerOver(Gtk::Widget& widget, int x, int y) {
  if (!widget.get_mapped()) return nullptr;
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
  Display* server = gdk_x11_display_get_xdisplay(display);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(server, &event, &error, &major, &minor)) return nullptr;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget.gobj());
  int inTop = 0;
  int inTopY = 0;
  if (!gtk_widget_translate_coordinates(widget.gobj(), toplevel, x, y, &inTop, &inTopY)) return nullptr;
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &originX, &originY);
  XTestFakeMotionEvent(server, -1, originX + inTop, originY + inTopY, CurrentTime);
  XSync(server, False);
  pumpEvents();
  return server;
}

void sendButton(Display* server, unsigned button, bool down) {
  XTestFakeButtonEvent(server, button, down ? True : False, CurrentTime);
  XSync(server, False);
  // The server's events reach the loop through the connection: give them a moment to arrive.
  for (int round = 0; round < 5; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pumpEvents();
  }
}

// Moves the pointer over the point (x, y) of `widget` and presses and releases `button` `times` times.
bool pressOnScreen(Gtk::Widget& widget, int x, int y, unsigned button, int times) {
  Display* server = pointerOver(widget, x, y);
  if (!server) return false;
  for (int time = 0; time < times; ++time) {
    sendButton(server, button, true);
    sendButton(server, button, false);
  }
  return true;
}

}  // namespace

bool clickOnScreen(Gtk::Widget& widget, int x, int y) { return pressOnScreen(widget, x, y, 1, 1); }

bool scrollOnScreen(Gtk::Widget& widget, int x, int y, int notches) {
  // X reports the wheel as buttons 4 (up) and 5 (down).
  return pressOnScreen(widget, x, y, notches < 0 ? 4 : 5, notches < 0 ? -notches : notches);
}

bool clickOnLabelText(Gtk::Label& label, const std::string& text) {
  const std::string drawn = label.get_layout()->get_text();
  const std::size_t index = drawn.find(text);
  if (text.empty() || index == std::string::npos) return false;
  const Pango::Rectangle place = label.get_layout()->index_to_pos(static_cast<int>(index));
  // The layout's offsets are in the coordinates of the window the label draws in, as its allocation is.
  int offsetX = 0;
  int offsetY = 0;
  label.get_layout_offsets(offsetX, offsetY);
  const Gtk::Allocation allocation = label.get_allocation();
  return clickOnScreen(label, offsetX - allocation.get_x() + PANGO_PIXELS(place.get_x()) + 3,
                       offsetY - allocation.get_y() + PANGO_PIXELS(place.get_y() + place.get_height() / 2));
}

bool clickOnScreen(Gtk::Widget& widget) {
  return clickOnScreen(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

bool holdOnScreen(Gtk::Widget& widget, int x, int y) {
  Display* server = pointerOver(widget, x, y);
  if (!server) return false;
  sendButton(server, 1, true);
  return true;
}

bool moveOnScreen(Gtk::Widget& widget, int x, int y) {
  if (!pointerOver(widget, x, y)) return false;
  // A drag answers each step through the server: give the replies a moment to arrive.
  for (int round = 0; round < 5; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pumpEvents();
  }
  return true;
}

bool releaseOnScreen(Gtk::Widget& widget, int x, int y) {
  Display* server = pointerOver(widget, x, y);
  if (!server) return false;
  sendButton(server, 1, false);
  return true;
}

}  // namespace tessarel::test
