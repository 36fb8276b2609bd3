#include "app/screens/assessments/widgets/line_item_views/line_item_width_switch.h"

#include <algorithm>

namespace tessarel {

LineItemWidthSwitch::LineItemWidthSwitch(std::function<Gtk::Widget&(bool wide)> make,
                                         std::function<void(bool wide)> onNeed, std::function<void(bool wide)> onSwitch,
                                         int wideAbove)
    : make_(std::move(make)), onNeed_(std::move(onNeed)), onSwitch_(std::move(onSwitch)), wideAbove_(wideAbove) {}

Gtk::Widget& LineItemWidthSwitch::layout(bool wide) const {
  Gtk::Widget*& made = made_[wide ? 1 : 0];
  if (made) return *made;
  made = &make_(wide);
  // Hidden before it has a parent: inserted shown into a shown row, it would be mapped only to be unmapped.
  made->set_child_visible(wide == wide_);
  auto* self = const_cast<LineItemWidthSwitch*>(this);
  self->insertChild(*made, wide && made_[0] ? 1 : 0);
  return *made;
}

void LineItemWidthSwitch::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  // GTK asks for the width before any height: a layout made for it would be the narrow one whatever width follows.
  // Until a width selects a layout, the switch asks for none (making one asks again).
  if (!anyMade()) return;
  // The side the last width asked for answers, so a wide row never binds its narrow layout only to be measured; the
  // wide one gives the natural width alone, as any width below the threshold selects the narrow one.
  const bool side = made_[asked_ ? 1 : 0] ? asked_ : !made_[0];
  const Gtk::Widget& measured = layout(side);
  if (onNeed_) onNeed_(side);
  measured.get_preferred_width(minimum, natural);
  if (side) minimum = 0;
}

void LineItemWidthSwitch::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  const bool wide = width > wideAbove_;
  asked_ = wide;
  const Gtk::Widget& shown = layout(wide);
  // Binding the layout a width selects changes what is about to be measured, not the width.
  if (onNeed_) onNeed_(wide);
  shown.get_preferred_height_for_width(width, minimum, natural);
}

void LineItemWidthSwitch::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // A height asked without a width (a parent sizing its children at their natural size) selects no side: the side the
  // last width asked for answers, as a natural width under the threshold would bind a narrow layout nobody shows.
  if (made_[asked_ ? 1 : 0]) {
    if (onNeed_) onNeed_(asked_);
    layout(asked_).get_preferred_height(minimum, natural);
    return;
  }
  int widthMinimum = 0;
  int widthNatural = 0;
  get_preferred_width_vfunc(widthMinimum, widthNatural);
  get_preferred_height_for_width_vfunc(widthNatural, minimum, natural);
}

void LineItemWidthSwitch::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const bool wide = allocation.get_width() > wideAbove_;
  asked_ = wide;
  Gtk::Widget& shown = layout(wide);
  // Binding is done once per layout and item: this only binds a layout made or shown just now.
  if (onNeed_) onNeed_(wide);
  if (wide != wide_) {
    wide_ = wide;
    shown.set_child_visible(true);
    if (Gtk::Widget* other = made_[wide ? 0 : 1]) other->set_child_visible(false);
    if (onSwitch_) onSwitch_(wide);
  }
  int minimum = 0;
  int natural = 0;
  shown.get_preferred_height_for_width(allocation.get_width(), minimum, natural);
  shown.size_allocate(allocation);
}

}  // namespace tessarel
