/*
 * Sets Cairo sources and paths from the theme's colour, gradient and corner types. These functions
 * change the context's source or path and draw nothing, so the caller fills, strokes, clips or
 * paints afterwards.
 */
#include "shared/src/widgets/gradient_painting.h"

#include <algorithm>
#include <cmath>

namespace tessarel {

void setGradientSource(const Cairo::RefPtr<Cairo::Context>& cr, const LinearGradient& gradient, const PaintRect& area) {
  if (gradient.colors.size() < 2) {
    setColorSource(cr, gradient.colors.empty() ? kTransparent : gradient.colors.front());
    return;
  }
  // Alignments run from -1 to 1 across the area: with x 10 and width 100, -1 gives 10, 0 gives 60
  // and 1 gives 110.
  const auto at = [&area](const Alignment& a) {
    return std::pair{area.x + (a.x + 1) / 2 * area.width, area.y + (a.y + 1) / 2 * area.height};
  };
  const auto [x0, y0] = at(gradient.begin);
  const auto [x1, y1] = at(gradient.end);
  auto pattern = Cairo::LinearGradient::create(x0, y0, x1, y1);
  // The loop reads one stop per colour, so this list must be at least as long as the colours.
  const std::vector<double> stops = gradient.effectiveStops();
  for (std::size_t i = 0; i < gradient.colors.size(); ++i) {
    const Color c = gradient.colors[i];
    pattern->add_color_stop_rgba(stops[i], c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
  }
  pattern->set_extend(Cairo::EXTEND_PAD);
  cr->set_source(pattern);
}

void setColorSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BorderRadius& radius) {
  // In a 40 by 20 rectangle the limit is 10, so a radius of 16 is drawn as 10 and opposite corners
  // cannot overlap.
  const double limit = std::min(rect.width, rect.height) / 2;
  const auto r = [limit](double value) { return std::clamp(value, 0.0, limit); };
  const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
  // Without a new sub-path, Cairo would draw a line from the current point to the first arc.
  cr->begin_new_sub_path();
  cr->arc(x + w - r(radius.topRight), y + r(radius.topRight), r(radius.topRight), -M_PI / 2, 0);
  cr->arc(x + w - r(radius.bottomRight), y + h - r(radius.bottomRight), r(radius.bottomRight), 0, M_PI / 2);
  cr->arc(x + r(radius.bottomLeft), y + h - r(radius.bottomLeft), r(radius.bottomLeft), M_PI / 2, M_PI);
  cr->arc(x + r(radius.topLeft), y + r(radius.topLeft), r(radius.topLeft), M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace tessarel
