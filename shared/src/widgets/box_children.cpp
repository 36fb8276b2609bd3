/*
 * Detaches widgets first and then hands them over for deferred deletion, walking a copied child
 * list so that removal cannot disturb the loop.
 */
#include "shared/src/widgets/box_children.h"

#include <gtkmm/container.h>

#include <memory>

#include "platform/async/owned_work.h"

namespace tessarel {

void discardChild(Gtk::Container& parent, Gtk::Widget& child) {
  parent.remove(child);
  platform::destroyLater(std::unique_ptr<Gtk::Widget>(&child));
}

void discardChildren(Gtk::Container& parent) {
  for (Gtk::Widget* child : parent.get_children()) discardChild(parent, *child);
}

}  // namespace tessarel
