#include "shared/src/widgets/overlay_pass_through.h"

#include <gtkmm/overlay.h>

namespace tessarel {
namespace {

void passOwnWindowsThrough(Gtk::Widget& child) {
  if (!child.get_has_window() || !child.get_realized()) return;
  GdkWindow* own = child.get_window()->gobj();
  gdk_window_set_pass_through(own, TRUE);
  // A revealer draws its child in an inner window of its own, below the one the widget reports.
  for (GList* inner = gdk_window_peek_children(own); inner; inner = inner->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(inner->data), &owner);
    if (owner == child.gobj()) gdk_window_set_pass_through(GDK_WINDOW(inner->data), TRUE);
  }
}

}  // namespace

void addPassThroughOverlay(Gtk::Overlay& overlay, Gtk::Widget& child) {
  overlay.add_overlay(child);
  overlay.set_overlay_pass_through(child, true);
  child.signal_realize().connect([&child] { passOwnWindowsThrough(child); }, true);
  passOwnWindowsThrough(child);
}

}  // namespace tessarel
