#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"

#include <algorithm>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/widgets/navigation/material_icon.h"

namespace tessarel {

// The icon and the text sit in the chip itself rather than in a row of their own: a list shows a few chips per row,
// and every widget adds to the size requests and the painting of each frame.
LineItemChip::LineItemChip() : DecoratedBox(BoxDecoration{}) {
  set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  label_.set_single_line_mode(true);
  label_.set_xalign(0);
  ensureIconFont();
  icon_.get_style_context()->add_class("material-icon");
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(label_, Gtk::PACK_SHRINK);
  sealLineItemView(*this);
}

LineItemChip::LineItemChip(const LineItemChipLook& look) : LineItemChip() { bind(look); }

void LineItemChip::bind(const LineItemChipLook& look) {
  if (bound_ && look == look_) return;
  if (!bound_ || look.icon != look_.icon || look.iconSize != look_.iconSize || look.iconColor != look_.iconColor) {
    if (!look.icon.empty()) icon_.set_markup(materialIconMarkup(look.icon, look.iconSize, look.iconColor));
    icon_.set_visible(!look.icon.empty());
  }
  if (!bound_ || look.markup != look_.markup) {
    setLineItemMarkup(label_, look.markup);
    label_.set_visible(!look.markup.empty());
  }
  if (!bound_ || look.decoration != look_.decoration) setDecoration(look.decoration);
  pad(look);
  if (!bound_ || look.tooltip != look_.tooltip) {
    if (look.tooltip.empty()) {
      set_has_tooltip(false);
    } else {
      set_tooltip_text(look.tooltip);
    }
  }
  const std::string name = look.accessibleName.empty() ? std::string(label_.get_text()) : look.accessibleName;
  get_accessible()->set_name(name);
  // Only a chip with a width limit gives way, with an ellipsis; the others keep their text whole.
  label_.set_ellipsize(look.maxWidth ? Pango::ELLIPSIZE_END : Pango::ELLIPSIZE_NONE);
  const bool widthChanged = bound_ && look.maxWidth != look_.maxWidth;
  look_ = look;
  bound_ = true;
  if (widthChanged) queue_resize();
}

// The padding around what is shown, as margins of the outer views and the gap between them; a chip showing nothing
// keeps the padding's size.
void LineItemChip::pad(const LineItemChipLook& look) {
  const bool icon = icon_.get_visible();
  const bool text = label_.get_visible();
  set_spacing(look.gap);
  icon_.set_margin_start(look.paddingX);
  icon_.set_margin_end(text ? 0 : look.paddingX);
  label_.set_margin_start(icon ? 0 : look.paddingX);
  label_.set_margin_end(look.paddingX);
  for (Gtk::Label* view : {&icon_, &label_}) {
    view->set_margin_top(look.paddingY);
    view->set_margin_bottom(look.paddingY);
  }
  const int border = static_cast<int>(get_border_width());
  if (icon || text) {
    set_size_request(-1, -1);
  } else {
    set_size_request(2 * (look.paddingX + border), 2 * (look.paddingY + border));
  }
}

void LineItemChip::get_preferred_width_vfunc(int& minimum, int& natural) const {
  DecoratedBox::get_preferred_width_vfunc(minimum, natural);
  if (!look_.maxWidth) return;
  natural = std::min(natural, *look_.maxWidth);
  minimum = std::min(minimum, natural);
}

}  // namespace tessarel
