#pragma once

// Opening a menu at the widget it belongs to.

#include <gdkmm/window.h>

namespace Gtk {
class Menu;
class Widget;
}  // namespace Gtk

namespace tessarel {

// Opens the menu with its `menuCorner` on the anchor's `anchorCorner`. GTK takes the pointer for the menu from the
// event that opened it; a menu opened by no event (a key binding, an accessibility action, code) gets a press on the
// anchor instead, so that it opens the same way and the toolkit does not complain.
void popUpMenuAt(Gtk::Menu& menu, Gtk::Widget& anchor, Gdk::Gravity anchorCorner, Gdk::Gravity menuCorner);

}  // namespace tessarel
