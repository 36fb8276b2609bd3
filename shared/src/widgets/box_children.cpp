#include "shared/src/widgets/box_children.h"

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/owned_work.h"

namespace tessarel {

void discardChildren(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
    platform::destroyLater(std::unique_ptr<Gtk::Widget>(child));
  }
}

}  // namespace tessarel
