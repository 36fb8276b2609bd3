/*
 * Reports the cap as its natural width, which centre alignment makes the upper limit of its
 * allocation.
 */
#include "shared/src/widgets/capped_width_box.h"

#include <algorithm>

namespace tessarel {

CappedWidthBox::CappedWidthBox(int maxWidth, int spacing)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, spacing), maxWidth_(maxWidth) {
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_FILL);
  set_hexpand(true);
}

void CappedWidthBox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Box::get_preferred_width_vfunc(minimum, natural);
  // With a cap of 600, content that needs 700 still reports 600 for both.
  minimum = std::min(minimum, maxWidth_);
  natural = maxWidth_;
}

}  // namespace tessarel
