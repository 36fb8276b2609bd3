#include "app/screens/assessments/widgets/line_item_views/line_item_width_switch.h"

namespace tessarel {

LineItemWidthSwitch::LineItemWidthSwitch(Gtk::Widget& narrow, Gtk::Widget& wide, std::function<void(bool wide)> onNeed,
                                         std::function<void(bool wide)> onSwitch)
    : narrow_(&narrow), wide_child_(&wide), onNeed_(std::move(onNeed)), onSwitch_(std::move(onSwitch)) {
  set_has_window(false);
  set_redraw_on_allocate(false);
  narrow_->set_parent(*this);
  wide_child_->set_parent(*this);
  wide_child_->set_child_visible(false);
}

// As gtkmm's own containers do: the children leave before the C++ part of the container goes, so that GTK's
// destruction never calls back into it. Managed children go with their last reference.
LineItemWidthSwitch::~LineItemWidthSwitch() {
  if (narrow_) narrow_->unparent();
  if (wide_child_) wide_child_->unparent();
}

GType LineItemWidthSwitch::child_type_vfunc() const { return G_TYPE_NONE; }

void LineItemWidthSwitch::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  Gtk::Widget* narrow = narrow_;
  Gtk::Widget* wide = wide_child_;
  if (narrow) callback(narrow->gobj(), data);
  if (wide) callback(wide->gobj(), data);
}

void LineItemWidthSwitch::on_add(Gtk::Widget*) {}

void LineItemWidthSwitch::on_remove(Gtk::Widget* child) {
  if (child == narrow_) narrow_ = nullptr;
  if (child == wide_child_) wide_child_ = nullptr;
  child->unparent();
}

Gtk::SizeRequestMode LineItemWidthSwitch::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void LineItemWidthSwitch::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (narrow_) narrow_->get_preferred_width(minimum, natural);
}

void LineItemWidthSwitch::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  const bool wide = wideFor(width);
  // Binding the layout a width selects changes what is about to be measured, not the width.
  if (onNeed_) onNeed_(wide);
  const Gtk::Widget* shown = wide ? wide_child_ : narrow_;
  if (shown) shown->get_preferred_height_for_width(width, minimum, natural);
}

void LineItemWidthSwitch::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int widthMinimum = 0;
  int widthNatural = 0;
  get_preferred_width_vfunc(widthMinimum, widthNatural);
  get_preferred_height_for_width_vfunc(widthNatural, minimum, natural);
}

void LineItemWidthSwitch::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void LineItemWidthSwitch::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const bool wide = wideFor(allocation.get_width());
  if (wide != wide_) {
    if (onNeed_) onNeed_(wide);
    wide_ = wide;
    if (narrow_) narrow_->set_child_visible(!wide);
    if (wide_child_) wide_child_->set_child_visible(wide);
    if (onSwitch_) onSwitch_(wide);
  }
  Gtk::Widget* shown = wide ? wide_child_ : narrow_;
  if (!shown) return;
  int minimum = 0;
  int natural = 0;
  shown->get_preferred_height_for_width(allocation.get_width(), minimum, natural);
  shown->size_allocate(allocation);
}

}  // namespace tessarel
