/*
 * Turns distribution percentages into filled four-cornered shapes, working the geometry out afresh
 * from the given size on each paint.
 */
#include "app/screens/analytics/diamond_chart_painter.h"

#include <cmath>

#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {

std::vector<Kite> DiamondChartPainter::kites(double width, double height) const {
  const ChartPoint centre{width / 2, height / 2};
  // Height moves the centre but not the radius: width 220 gives radius 100, inner corners 80 out
  // and tips 120.
  const double radius = width / 2 - 10;
  const auto at = [&centre](double angle, double distance) {
    return ChartPoint{centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle)};
  };
  std::vector<Kite> made;
  double angle = kStartAngle;
  for (const DistributionEntry& entry : entries_) {
    const double sweep = static_cast<double>(entry.percentage) / 100 * 2 * kPi;
    made.push_back(
        Kite{{centre, at(angle, radius * 0.8), at(angle + sweep / 2, radius * 1.2), at(angle + sweep, radius * 0.8)},
             entry.color});
    // The next kite starts where this one ends; a first entry of 25 percent sweeps 1.570795, from
    // -1.570795 to 0.
    angle += sweep;
  }
  return made;
}

void DiamondChartPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const {
  for (const Kite& kite : kites(width, height)) {
    cr->move_to(kite.corners[0].x, kite.corners[0].y);
    for (std::size_t i = 1; i < kite.corners.size(); ++i) cr->line_to(kite.corners[i].x, kite.corners[i].y);
    cr->close_path();
    setColorSource(cr, kite.color);
    cr->fill();
  }
}

}  // namespace tessarel
