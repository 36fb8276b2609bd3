#include "shared/src/widgets/box_children.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>

namespace tessarel {

void discardChildren(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
    Glib::signal_idle().connect_once([child] { delete child; });
  }
}

}  // namespace tessarel
