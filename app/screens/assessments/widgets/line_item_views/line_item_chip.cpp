/*
 * Measures and paints an optional icon glyph and one line of text with two Pango layouts held by
 * the widget, instead of child labels. Binding stores the look, updates the layouts that already
 * exist and queues a resize or only a redraw. The size requests, the allocation and the painting
 * all read the stored look and share those layouts, which are made on first use. Allocation
 * decides how far the text is ellipsised, and painting relies on the width it leaves set on the
 * text layout. A change of font or screen drops both layouts, and the next use rebuilds them from
 * the stored look.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"

#include <gtkmm/stylecontext.h>

#include <algorithm>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

// Start and centre alignment keep the chip at its requested size in a larger cell; the content is
// painted from the top-left padding, so a stretched box would leave it off centre.
LineItemChip::LineItemChip() : DecoratedBox(BoxDecoration{}) {
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  ensureIconFont();
  sealLineItemView(*this);
}

LineItemChip::LineItemChip(const LineItemChipLook& look) : LineItemChip() { bind(look); }

void LineItemChip::bind(const LineItemChipLook& look) {
  // The first bind must run even for a default look, which equals the initial `look_`, so `bound_`
  // is tested as well.
  if (bound_ && look == look_) return;
  bool resize = !bound_ || look.paddingX != look_.paddingX || look.paddingY != look_.paddingY ||
                look.gap != look_.gap || look.maxWidth != look_.maxWidth;
  if (!bound_ || look.icon != look_.icon || look.iconSize != look_.iconSize || look.iconColor != look_.iconColor) {
    // A layout not made yet is skipped, because `iconLayout` fills it from `look_` later. An
    // emptied icon leaves the old glyph in its layout, but `showsIcon` then keeps it from being
    // measured or painted.
    if (!look.icon.empty() && icon_) icon_->set_markup(materialIconMarkup(look.icon, look.iconSize, look.iconColor));
    resize = true;
  }
  if (!bound_ || look.markup != look_.markup) {
    if (!look.markup.empty() && text_) text_->set_markup(look.markup);
    resize = true;
  }
  if (!bound_ || look.decoration != look_.decoration) setDecoration(look.decoration);
  if (!bound_ || look.tooltip != look_.tooltip) {
    if (look.tooltip.empty()) {
      set_has_tooltip(false);
    } else {
      set_tooltip_text(look.tooltip);
    }
  }
  // Stored only after all comparisons with the previous look; `text()` below already needs the new
  // one.
  look_ = look;
  bound_ = true;
  get_accessible()->set_name(look_.accessibleName.empty() ? text() : look_.accessibleName);
  if (resize) {
    queue_resize();
  } else {
    queue_draw();
  }
}

// The layout's text is whole even when it is drawn with an ellipsis.
std::string LineItemChip::text() const { return showsText() ? std::string(textLayout()->get_text()) : std::string(); }

const Glib::RefPtr<Pango::Layout>& LineItemChip::iconLayout() const {
  if (!icon_) {
    icon_ = const_cast<LineItemChip*>(this)->create_pango_layout("");
    if (showsIcon()) icon_->set_markup(materialIconMarkup(look_.icon, look_.iconSize, look_.iconColor));
  }
  return icon_;
}

const Glib::RefPtr<Pango::Layout>& LineItemChip::textLayout() const {
  if (!text_) {
    text_ = const_cast<LineItemChip*>(this)->create_pango_layout("");
    // One line: a newline in the text shows as a space, as in a single-line label.
    text_->set_single_paragraph_mode(true);
    if (showsText()) text_->set_markup(look_.markup);
  }
  return text_;
}

LineItemChip::Extent LineItemChip::extentOf(const Glib::RefPtr<Pango::Layout>& layout) {
  // Copied because the conversion works in place. It rounds outwards, so a width of 10.2 px counts
  // as 11 and no part of a line is cut.
  PangoRectangle pixels = *layout->get_logical_extents().gobj();
  pango_extents_to_pixels(&pixels, nullptr);
  return {pixels.x, pixels.width, pixels.height};
}

// The height never depends on the width, since the text stays on one line, so the for-width and
// for-height requests ignore their argument.
Gtk::SizeRequestMode LineItemChip::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

// The padding around what is shown and the gap between the icon and the text; a chip showing nothing keeps the
// padding's size.
void LineItemChip::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const int border = static_cast<int>(get_border_width());
  natural = 2 * (border + look_.paddingX);
  if (showsIcon()) natural += extentOf(iconLayout()).width;
  if (showsIcon() && showsText()) natural += look_.gap;
  minimum = natural;
  if (!showsText()) return;
  const Glib::RefPtr<Pango::Layout>& text = textLayout();
  // The last allocation may have left a limit on this shared layout; it is lifted to measure the
  // whole text, and stays lifted for a look without `maxWidth`.
  text->set_ellipsize(Pango::ELLIPSIZE_NONE);
  text->set_width(-1);
  const int whole = extentOf(text).width;
  natural += whole;
  minimum += whole;
  // Only a chip with a width limit gives way, down to an ellipsis; the others keep their text whole.
  if (look_.maxWidth) {
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    text->set_width(0);
    // At width 0 only the ellipsis remains. With padding 6, a 12 px icon, gap 3, text of 100 px,
    // an ellipsis of 9 px and a limit of 96, natural goes from 127 to 96 and minimum is 36.
    minimum += extentOf(text).width - whole;
    // Puts back the allocated width, so that measuring without a new allocation does not change
    // what is painted.
    text->set_width(textWidth_ < 0 ? -1 : textWidth_ * PANGO_SCALE);
    natural = std::min(natural, *look_.maxWidth);
    // GTK requires a minimum no larger than the natural width, which a very small limit could
    // otherwise break.
    minimum = std::min(minimum, natural);
  }
}

int LineItemChip::contentHeight() const {
  int height = 0;
  if (showsIcon()) height = std::max(height, extentOf(iconLayout()).height);
  if (showsText()) height = std::max(height, extentOf(textLayout()).height);
  return height;
}

void LineItemChip::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 2 * (static_cast<int>(get_border_width()) + look_.paddingY) + contentHeight();
}

void LineItemChip::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void LineItemChip::get_preferred_height_for_width_vfunc(int /*width*/, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

void LineItemChip::on_size_allocate(Gtk::Allocation& allocation) {
  DecoratedBox::on_size_allocate(allocation);
  textWidth_ = -1;
  if (!showsText() || !look_.maxWidth) return;
  // The text takes what the padding and the icon leave, ellipsised when that is less than its whole width.
  const int border = static_cast<int>(get_border_width());
  int room = allocation.get_width() - 2 * (border + look_.paddingX);
  if (showsIcon()) room -= extentOf(iconLayout()).width + look_.gap;
  const Glib::RefPtr<Pango::Layout>& text = textLayout();
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  text->set_width(-1);
  // An allocation of 96 px with padding 6, a 12 px icon and gap 3 leaves 69 px. A negative room is
  // raised to 0, because Pango reads a width of -1 as no limit.
  if (extentOf(text).width > room) textWidth_ = std::max(0, room);
  text->set_width(textWidth_ < 0 ? -1 : textWidth_ * PANGO_SCALE);
}

void LineItemChip::on_style_updated() {
  DecoratedBox::on_style_updated();
  // A state that changes only colours (a hover, say) leaves the layouts; the colour is read as they are painted.
  const std::string font = get_style_context()->get_font(get_state_flags()).to_string();
  if (font == font_) {
    queue_draw();
    return;
  }
  font_ = font;
  dropLayouts();
}

void LineItemChip::on_screen_changed(const Glib::RefPtr<Gdk::Screen>& previous) {
  DecoratedBox::on_screen_changed(previous);
  // No font comparison here: the same font can measure differently at another screen's resolution.
  dropLayouts();
}

void LineItemChip::dropLayouts() {
  icon_.reset();
  text_.reset();
  queue_resize();
}

void LineItemChip::paintContent(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int border = static_cast<int>(get_border_width());
  const int top = border + look_.paddingY;
  const int height = contentHeight();
  const Glib::RefPtr<Gtk::StyleContext> style = get_style_context();
  int x = border + look_.paddingX;
  // Each line is centred in the content's height, as a label allocated that height centres its text.
  const auto paint = [&](const Glib::RefPtr<Pango::Layout>& layout) {
    const Extent extent = extentOf(layout);
    // Subtracting `extent.x` puts the logical left edge at `x`. An 11 px icon beside 15 px text
    // starts 2 px lower than the text.
    style->render_layout(cr, x - extent.x, top + std::max(0, (height - extent.height) / 2), layout);
    return extent.width;
  };
  if (showsIcon()) x += paint(iconLayout()) + look_.gap;
  if (showsText()) paint(textLayout());
}

}  // namespace tessarel
