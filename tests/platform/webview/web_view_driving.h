#pragma once

// Driving a web view in a window test: real clicks, and waiting for the web process to catch up with the window.

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <chrono>
#include <string>

#include "platform/webview/web_view.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// A real press and release of the first button: a user gesture for the page, as a click of the user is. The web
// process hit-tests it on its own time, so a caller waits for what the click leads to.
inline void clickWebView(GtkWidget* widget, double x, double y) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
  GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
  motion->motion.window = GDK_WINDOW(g_object_ref(window));
  motion->motion.send_event = TRUE;
  motion->motion.time = GDK_CURRENT_TIME;
  motion->motion.x = x;
  motion->motion.y = y;
  gdk_event_set_device(motion, pointer);
  gtk_widget_event(widget, motion);
  gdk_event_free(motion);
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    gdk_event_set_device(event, pointer);
    gtk_widget_event(widget, event);
    gdk_event_free(event);
  }
}

// Whether the page was laid out again at the view's width (the web process does it on its own time after a resize).
inline bool waitForLayoutAtViewWidth(platform::WebView& view) {
  return runLoopUntil(
      [&] {
        runPendingEvents();
        const std::string width =
            runUntilComplete(view.callFunction("return window.innerWidth;", {}), std::chrono::seconds(20));
        return width == std::to_string(gtk_widget_get_allocated_width(view.widget()));
      },
      std::chrono::seconds(20));
}

}  // namespace tessarel::test
