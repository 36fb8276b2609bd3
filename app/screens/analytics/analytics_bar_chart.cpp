/*
 * Draws a bar chart by hand with Cairo, from bars and a style fixed at construction. Each draw
 * divides the current width into equal slots, so the bars spread out again when the widget is
 * resized while their heights stay as given.
 */
#include "app/screens/analytics/analytics_bar_chart.h"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {

AnalyticsBarChart::AnalyticsBarChart(std::vector<ChartBar> bars, AnalyticsBarChartStyle style)
    : bars_(std::move(bars)), style_(style) {
  // -1 leaves the width to the parent; the height is fixed because on_draw measures from
  // `style_.height`, not from the allocation.
  set_size_request(-1, style_.height);
}

bool AnalyticsBarChart::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (bars_.empty()) return true;
  const double width = get_allocated_width();
  const double bottom = style_.height - kLabelStrip;
  const double slot = width / static_cast<double>(bars_.size());
  Pango::FontDescription font;
  font.set_absolute_size(style_.labelSize * PANGO_SCALE);
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const double centre = slot * (static_cast<double>(i) + 0.5);
    const double left = centre - style_.barWidth / 2.0;
    const double height = std::max(0.0, bars_[i].height);
    // The radius shrinks with the bar so that the two corners neither overlap nor reach below the
    // base: a bar 2 high gets radius 2, not 4.
    const double radius = std::min({4.0, height, style_.barWidth / 2.0});
    const double top = bottom - height;
    cr->move_to(left, bottom);
    cr->line_to(left, top + radius);
    cr->arc(left + radius, top + radius, radius, M_PI, 1.5 * M_PI);
    cr->arc(left + style_.barWidth - radius, top + radius, radius, 1.5 * M_PI, 2 * M_PI);
    cr->line_to(left + style_.barWidth, bottom);
    cr->close_path();
    setColorSource(cr, style_.barColor);
    cr->fill();

    const Glib::RefPtr<Pango::Layout> label = create_pango_layout(bars_[i].label);
    label->set_font_description(font);
    int labelWidth = 0;
    int labelHeight = 0;
    label->get_pixel_size(labelWidth, labelHeight);
    setColorSource(cr, style_.labelColor);
    cr->move_to(centre - labelWidth / 2.0, bottom + (kLabelStrip - labelHeight) / 2.0);
    label->show_in_cairo_context(cr);
  }
  return true;
}

}  // namespace tessarel
