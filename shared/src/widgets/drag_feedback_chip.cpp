/*
 * Lays out the chip as an icon beside one line of text and limits how wide it asks to be. The
 * accent in the look decides both the card's decoration and whether the icon sits on a tile. The
 * theme is read once, at construction, so an existing chip keeps its colours when the theme
 * changes.
 */
#include "shared/src/widgets/drag_feedback_chip.h"

#include <algorithm>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr int kMaxWidth = 320;

// The shadow reaches 6 + 3 = 9 px, and DecoratedBox keeps a border of that width around the card.
BoxDecoration raisedCard(const ThemeData& theme) {
  return BoxDecoration{
      .color = theme.colorScheme.surfaceContainerHigh,
      .radius = BorderRadius::circular(8),
      .shadows = {BoxShadow{.color = theme.colorScheme.shadow.withOpacity(0.28), .offsetY = 3, .blurRadius = 6}}};
}

BoxDecoration feedbackCard(const ThemeData& theme, const DragFeedbackChipLook& look) {
  return look.accent ? dec(theme).accentedCard(*look.accent) : raisedCard(theme);
}

}  // namespace

DragFeedbackChip::DragFeedbackChip(const DragFeedbackChipLook& look)
    : DecoratedBox(feedbackCard(ThemeStyleProvider::currentTheme(), look)) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  set_name("drag_feedback_chip");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(12);
  row->set_margin_end(12);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  Gtk::Label* icon = makeMaterialIcon(look.icon, look.iconSize);
  icon->override_color(Gdk::RGBA(look.iconColor.value_or(theme.colorScheme.primary).css()));
  if (look.accent) {
    auto* tile = Gtk::make_managed<DecoratedBox>(dec(theme).tintedSurface(
        *look.accent, {.borderAlpha = 120 / 255.0, .fillAlpha = 38 / 255.0, .radius = AppShape::xsBorder}));
    tile->set_size_request(20, 20);
    tile->set_valign(Gtk::ALIGN_CENTER);
    icon->set_halign(Gtk::ALIGN_CENTER);
    tile->pack_start(*icon, true, true);
    row->pack_start(*tile, Gtk::PACK_SHRINK);
  } else {
    row->pack_start(*icon, Gtk::PACK_SHRINK);
  }
  label_.set_name("drag_feedback_chip_text");
  // Lets the label shrink below its full text, which the width limit relies on.
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_single_line_mode(true);
  label_.set_xalign(0);
  label_.set_markup(styledText(look.text, theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
  row->pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*row, Gtk::PACK_SHRINK);
  show_all();
  // Set after show_all(), which would otherwise skip this widget and leave its children hidden.
  set_no_show_all(true);
}

void DragFeedbackChip::get_preferred_width_vfunc(int& minimum, int& natural) const {
  DecoratedBox::get_preferred_width_vfunc(minimum, natural);
  // The limit applies to the card itself, so the shadow border is added on both sides: with a
  // border of 9 the widget may ask for 338 px. The minimum is then lowered to match, as GTK
  // expects it not to exceed the natural width.
  natural = std::min(natural, kMaxWidth + 2 * static_cast<int>(get_border_width()));
  minimum = std::min(minimum, natural);
}

}  // namespace tessarel
