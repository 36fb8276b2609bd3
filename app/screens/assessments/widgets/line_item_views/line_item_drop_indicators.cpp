/*
 * Draws the two marks of a pending drop: a line with a circle at its start for placing beside a
 * row, and a chip for placing under it. bind() stores what the line needs and queues a redraw;
 * on_draw() then works the geometry out from the current allocation, so a resize needs no new
 * bind.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_drop_indicators.h"

#include <cmath>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {

namespace {

// How far past the row's edge the line reaches: half the circle.
constexpr int kOverhang = 5;

}  // namespace

// A 300 by 40 row with a bottom line and an inset of 16 gives a circle centred at (20.5, 40) and a
// bar from x 25, y 38.5, that is 267 wide and so ends at 292. A row too narrow for the bar gets
// width 0 rather than a negative one.
LineItemInsertionLineGeometry insertionLineGeometry(double width, double height, LineItemInsertionAlignment alignment,
                                                    double leftInset) {
  LineItemInsertionLineGeometry geometry;
  const double edge = alignment == LineItemInsertionAlignment::top ? 0 : height;
  geometry.circleCenterX = leftInset + geometry.circleRadius;
  geometry.circleCenterY = edge;
  geometry.barX = leftInset + 2 * geometry.circleRadius;
  geometry.barY = edge - geometry.barHeight / 2;
  geometry.barWidth = std::max(0.0, width - 8 - geometry.barX);
  return geometry;
}

LineItemInsertionLine::LineItemInsertionLine() {
  set_name("line_item_insertion_line");
  set_can_focus(false);
  sealLineItemView(*this);
}

void LineItemInsertionLine::bind(LineItemInsertionAlignment alignment, double leftInset, Color color) {
  alignment_ = alignment;
  leftInset_ = leftInset;
  color_ = color;
  queue_draw();
}

void LineItemInsertionLine::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  Gtk::Allocation clip = allocation;
  // Half of each shape lies outside the row, and GTK would cut it at the allocation. A 40 px row
  // gets a clip of 50 px, starting 5 px higher.
  clip.set_y(allocation.get_y() - kOverhang);
  clip.set_height(allocation.get_height() + 2 * kOverhang);
  set_clip(clip);
}

bool LineItemInsertionLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const LineItemInsertionLineGeometry g =
      insertionLineGeometry(get_allocated_width(), get_allocated_height(), alignment_, leftInset_);
  setColorSource(cr, color_);
  cr->arc(g.circleCenterX, g.circleCenterY, g.circleRadius, 0, 2 * M_PI);
  cr->fill();
  roundedRectanglePath(cr, {g.barX, g.barY, g.barWidth, g.barHeight}, BorderRadius::circular(g.barHeight / 2));
  cr->fill();
  return true;
}

LineItemDropBadge::LineItemDropBadge() { set_name("line_item_drop_badge"); }

void LineItemDropBadge::bind(const std::string& label, Color background, Color foreground) {
  LineItemChip::bind(
      LineItemsComponents::dropBadgeLook(ThemeStyleProvider::currentTheme(), label, background, foreground));
}

}  // namespace tessarel
