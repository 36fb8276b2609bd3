/*
 * Draws the two marks a row shows during a drag: a line with a round head along its top or bottom
 * edge, and a pill holding an arrow and a label. Both are built once and then given new values
 * through bind. The line keeps no computed shape: each paint works it out again from the current
 * size, so a resize cannot leave it stale.
 */
#include "shared/src/widgets/drop_indicators.h"

#include <algorithm>
#include <cmath>

#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// How far past the row's edge the line reaches: half the circle.
constexpr int kInsertionOverhang = 5;

}  // namespace

InsertionLineGeometry insertionLineGeometry(double width, double height, InsertionLineAlignment alignment,
                                            double leftInset) {
  InsertionLineGeometry geometry;
  const double edge = alignment == InsertionLineAlignment::top ? 0 : height;
  geometry.circleCenterX = leftInset + geometry.circleRadius;
  geometry.circleCenterY = edge;
  geometry.barX = leftInset + 2 * geometry.circleRadius;
  geometry.barY = edge - geometry.barHeight / 2;
  // With a width of 300 and an inset of 24, barX is 24 + 9 = 33 and the bar gets 300 - 8 - 33 =
  // 259. A row too narrow for that would give a negative width, which is held at 0.
  geometry.barWidth = std::max(0.0, width - 8 - geometry.barX);
  return geometry;
}

InsertionLine::InsertionLine() {
  set_name("insertion_line");
  set_can_focus(false);
  // Shown once here and then exempt from show_all, so after an owner hides the line, a parent's
  // show_all does not bring it back.
  show();
  set_no_show_all(true);
}

void InsertionLine::bind(InsertionLineAlignment alignment, double leftInset, Color color) {
  alignment_ = alignment;
  leftInset_ = leftInset;
  color_ = color;
  queue_draw();
}

void InsertionLine::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  Gtk::Allocation clip = allocation;
  // The base handler resets the clip to the allocation, so the wider one must be set after it. A
  // row 40 px high gets a clip of 50, starting 5 px above it, which covers the 4.5 px of the
  // circle beyond either edge.
  clip.set_y(allocation.get_y() - kInsertionOverhang);
  clip.set_height(allocation.get_height() + 2 * kInsertionOverhang);
  set_clip(clip);
}

bool InsertionLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const InsertionLineGeometry g =
      insertionLineGeometry(get_allocated_width(), get_allocated_height(), alignment_, leftInset_);
  setColorSource(cr, color_);
  cr->arc(g.circleCenterX, g.circleCenterY, g.circleRadius, 0, 2 * M_PI);
  cr->fill();
  roundedRectanglePath(cr, {g.barX, g.barY, g.barWidth, g.barHeight}, BorderRadius::circular(g.barHeight / 2));
  cr->fill();
  return true;
}

DropBadge::DropBadge() : DecoratedBox(BoxDecoration{}), row_(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("drop_badge");
  text_.set_name("drop_badge_text");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(text_, Gtk::PACK_SHRINK);
  pack_start(row_, Gtk::PACK_SHRINK);
  show_all();
  set_no_show_all(true);
}

void DropBadge::bind(const DropBadgeLook& look) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  row_.set_margin_start(look.paddingX);
  row_.set_margin_end(look.paddingX);
  row_.set_margin_top(look.paddingY);
  row_.set_margin_bottom(look.paddingY);
  icon_.set_markup(materialIconMarkup("subdirectory_arrow_right", look.iconSize, look.foreground));
  // The theme is read only here, so a change of its small label size reaches the badge with the
  // next bind.
  const double pixels = look.fontSize.value_or(theme.textTheme.labelSmall.fontSize);
  text_.set_markup(styledText(look.label, TextStyle{.fontSize = pixels, .fontWeight = 600}, look.foreground));
  setDecoration(BoxDecoration{.color = look.background, .radius = BorderRadius::circular(999)});
}

}  // namespace tessarel
