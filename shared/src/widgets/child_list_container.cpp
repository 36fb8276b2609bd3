/*
 * Implements the GTK container hooks over a plain vector, whose order is the order in which
 * forall_vfunc visits the children. Adding and removing keep that vector and the widgets' parent
 * links in step and ask for a new layout.
 */
#include "shared/src/widgets/child_list_container.h"

#include <algorithm>

namespace tessarel {

ChildListContainer::ChildListContainer() {
  set_has_window(false);
  set_redraw_on_allocate(false);
}

ChildListContainer::~ChildListContainer() {
  for (Gtk::Widget* child : std::vector<Gtk::Widget*>(children_)) child->unparent();
}

// The base widget type, so a child of any widget class is accepted.
GType ChildListContainer::child_type_vfunc() const { return Gtk::Widget::get_type(); }

void ChildListContainer::forall_vfunc(gboolean, GtkCallback callback, gpointer callbackData) {
  // A copy: the callback may remove the child it is given.
  for (Gtk::Widget* child : std::vector<Gtk::Widget*>(children_)) callback(child->gobj(), callbackData);
}

void ChildListContainer::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void ChildListContainer::on_remove(Gtk::Widget* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  // A widget that is not in the list is left alone, so it is not unparented from some other
  // container.
  if (found == children_.end()) return;
  children_.erase(found);
  child->unparent();
  queue_resize();
}

}  // namespace tessarel
