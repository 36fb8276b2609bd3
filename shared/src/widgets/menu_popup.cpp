/*
 * Opens a menu with the event being handled, or with a made-up button press when there is none,
 * and frees that event afterwards.
 */
#include "shared/src/widgets/menu_popup.h"

#include <gtkmm/menu.h>

namespace tessarel {

void popUpMenuAt(Gtk::Menu& menu, Gtk::Widget& anchor, Gdk::Gravity anchorCorner, Gdk::Gravity menuCorner) {
  GdkEvent* trigger = gtk_get_current_event();
  if (!trigger) {
    trigger = gdk_event_new(GDK_BUTTON_PRESS);
    GdkWindow* window = anchor.get_window() ? anchor.get_window()->gobj() : nullptr;
    // gdk_event_free drops a reference on the event's window, so the event must hold one of its
    // own.
    trigger->button.window = window ? GDK_WINDOW(g_object_ref(window)) : nullptr;
    trigger->button.button = 1;
    trigger->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(anchor.get_display()->gobj())));
  }
  menu.popup_at_widget(&anchor, anchorCorner, menuCorner, trigger);
  gdk_event_free(trigger);
}

}  // namespace tessarel
