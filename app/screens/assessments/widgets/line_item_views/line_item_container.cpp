/*
 * Keeps a list of child pointers in step with GTK's parent links. Additions go through
 * insertChild(), whether GTK or a subclass makes them, and on_remove() undoes both the entry and
 * the link. GTK reaches the children through forall_vfunc(), which walks a copy of that list.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_container.h"

#include <algorithm>
#include <utility>

namespace tessarel {

LineItemContainer::LineItemContainer() {
  set_has_window(false);
  set_redraw_on_allocate(false);
}

LineItemContainer::~LineItemContainer() {
  // The list is emptied first, so a walk or removal set off by unparent() finds no children.
  const std::vector<Gtk::Widget*> children = std::exchange(children_, {});
  for (Gtk::Widget* child : children) child->unparent();
}

void LineItemContainer::insertChild(Gtk::Widget& child, std::size_t index) {
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), &child);
  child.set_parent(*this);
  queue_resize();
}

GType LineItemContainer::child_type_vfunc() const { return Gtk::Widget::get_type(); }

void LineItemContainer::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the child it is given.
  const std::vector<Gtk::Widget*> children = children_;
  for (Gtk::Widget* child : children) callback(child->gobj(), data);
}

void LineItemContainer::on_add(Gtk::Widget* child) { insertChild(*child, children_.size()); }

void LineItemContainer::on_remove(Gtk::Widget* child) {
  const auto at = std::find(children_.begin(), children_.end(), child);
  if (at == children_.end()) return;
  // Read before unparent(), which may drop the last reference and free the child.
  const bool visible = child->get_visible();
  children_.erase(at);
  child->unparent();
  if (visible) queue_resize();
}

Gtk::SizeRequestMode LineItemContainer::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void LineItemContainer::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

}  // namespace tessarel
