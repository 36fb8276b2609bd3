#include "app/screens/assessments/widgets/line_item_views/line_item_width_switch.h"

#include <algorithm>

namespace tessarel {

LineItemWidthSwitch::LineItemWidthSwitch(Gtk::Widget& narrow, Gtk::Widget& wide, std::function<void(bool wide)> onNeed,
                                         std::function<void(bool wide)> onSwitch)
    : narrow_(&narrow), wide_child_(&wide), onNeed_(std::move(onNeed)), onSwitch_(std::move(onSwitch)) {
  insertChild(narrow, 0);
  insertChild(wide, 1);
  wide.set_child_visible(false);
}

Gtk::Widget* LineItemWidthSwitch::layout(bool wide) const {
  Gtk::Widget* child = wide ? wide_child_ : narrow_;
  const std::vector<Gtk::Widget*>& held = children();
  return std::find(held.begin(), held.end(), child) != held.end() ? child : nullptr;
}

void LineItemWidthSwitch::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* narrow = layout(false)) narrow->get_preferred_width(minimum, natural);
}

void LineItemWidthSwitch::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  const bool wide = wideFor(width);
  // Binding the layout a width selects changes what is about to be measured, not the width.
  if (onNeed_) onNeed_(wide);
  if (const Gtk::Widget* shown = layout(wide)) shown->get_preferred_height_for_width(width, minimum, natural);
}

void LineItemWidthSwitch::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int widthMinimum = 0;
  int widthNatural = 0;
  get_preferred_width_vfunc(widthMinimum, widthNatural);
  get_preferred_height_for_width_vfunc(widthNatural, minimum, natural);
}

void LineItemWidthSwitch::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const bool wide = wideFor(allocation.get_width());
  if (wide != wide_) {
    if (onNeed_) onNeed_(wide);
    wide_ = wide;
    if (Gtk::Widget* narrow = layout(false)) narrow->set_child_visible(!wide);
    if (Gtk::Widget* shownWide = layout(true)) shownWide->set_child_visible(wide);
    if (onSwitch_) onSwitch_(wide);
  }
  Gtk::Widget* shown = layout(wide);
  if (!shown) return;
  int minimum = 0;
  int natural = 0;
  shown->get_preferred_height_for_width(allocation.get_width(), minimum, natural);
  shown->size_allocate(allocation);
}

}  // namespace tessarel
