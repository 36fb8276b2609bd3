#pragma once

#include <cairomm/context.h>

#include <array>
#include <vector>

#include "app/screens/analytics/analytics_figures.h"

namespace tessarel {

struct ChartPoint {
  double x = 0.0;
  double y = 0.0;
};

// One kite: the centre, the inner corner at its start angle, the tip halfway round, the inner corner at its end.
struct Kite {
  std::array<ChartPoint, 4> corners;
  Color color;
};

// Paints the distribution as kites round the centre, clockwise from 12 o'clock, each sweeping its percentage of the
// turn. Painting is not clipped: the tips reach past a square area.
class DiamondChartPainter {
 public:
  // The painter's own value of pi, which the sweeps are worked out with.
  static constexpr double kPi = 3.14159;
  static constexpr double kStartAngle = -1.570795;

  explicit DiamondChartPainter(std::vector<DistributionEntry> entries) : entries_(std::move(entries)) {}

  // The kites for an area of `width` by `height`: base radius width / 2 - 10, inner corners at 0.8 and tips at 1.2
  // of it.
  [[nodiscard]] std::vector<Kite> kites(double width, double height) const;
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const;

 private:
  std::vector<DistributionEntry> entries_;
};

}  // namespace tessarel
