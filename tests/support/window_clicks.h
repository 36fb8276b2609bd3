#pragma once

// Pointer clicks as the display delivers them: to the display window the widget takes its events from, through
// GTK's own event dispatch (gtk_main_do_event), so that the widget's gestures and handlers see a real press.

#include <gdk/gdk.h>
#include <gtkmm/widget.h>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

// The display window GTK reads `widget`'s pointer events from: its own, its input-only event window, or the window
// of the nearest ancestor that has one; and the point (x, y) of `widget` in that window's coordinates.
inline GdkWindow* eventWindowOf(GtkWidget* widget, int& x, int& y) {
  for (GtkWidget* at = widget; at; at = gtk_widget_get_parent(at)) {
    GdkWindow* drawn = gtk_widget_get_window(at);
    if (!drawn) continue;
    GdkWindow* found = nullptr;
    if (gtk_widget_get_has_window(at)) found = drawn;
    for (GList* child = gdk_window_peek_children(drawn); child && !found; child = child->next) {
      gpointer owner = nullptr;
      gdk_window_get_user_data(GDK_WINDOW(child->data), &owner);
      if (owner == at && gdk_window_is_visible(GDK_WINDOW(child->data))) found = GDK_WINDOW(child->data);
    }
    if (!found) continue;
    // From the widget's allocation to the window's own coordinates.
    int wx = 0;
    int wy = 0;
    gtk_widget_translate_coordinates(widget, at, x, y, &wx, &wy);
    if (!gtk_widget_get_has_window(at)) {
      GtkAllocation place;
      gtk_widget_get_allocation(at, &place);
      int left = 0;
      int top = 0;
      gdk_window_get_position(found, &left, &top);
      wx += place.x - left;
      wy += place.y - top;
    }
    x = wx;
    y = wy;
    return found;
  }
  return nullptr;
}

// A press and release of the first button at (x, y) of `widget`'s allocation. False when the widget is not on
// screen.
inline bool clickInWindowAt(Gtk::Widget& widget, int x, int y) {
  if (!widget.get_mapped()) return false;
  GdkWindow* target = eventWindowOf(widget.gobj(), x, y);
  if (!target) return false;
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(target, &originX, &originY);
  const int screenX = originX + x;
  const int screenY = originY + y;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(target));
    event->button.button = 1;
    event->button.x = x;
    event->button.y = y;
    event->button.x_root = screenX;
    event->button.y_root = screenY;
    event->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
    pumpEvents();
  }
  return true;
}

// A press and release of the first button at the centre of `widget`.
// False when the widget is not on screen.
inline bool clickInWindow(Gtk::Widget& widget) {
  return clickInWindowAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

}  // namespace tessarel::test
