#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The Gantt chart's dependency arrows as geometry: their routes, the point halfway along one and which arrow lies
// under the pointer. Chart coordinates: x from the visible window's start, y down from the first row. Toolkit-free.
namespace cadix {

struct GanttPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const GanttPoint&, const GanttPoint&) = default;
};

// From the right end of the predecessor's bar to the left end of the dependent's, each on its row's centre line.
struct GanttEdge {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  std::string fromId;
  std::string toId;
  friend bool operator==(const GanttEdge&, const GanttEdge&) = default;
};

inline constexpr double kGanttEdgeHitDistance = 10;

// Out 10 px, across to the target row and on to the arrowhead's base: four points from a gap of 18 px, else six,
// doubling back halfway between the rows.
[[nodiscard]] std::vector<GanttPoint> ganttEdgePoints(const GanttEdge& edge);
// Half the route's length along it; the first point for fewer than two.
[[nodiscard]] GanttPoint ganttPolylineMidpoint(const std::vector<GanttPoint>& points);
[[nodiscard]] double ganttDistanceToSegment(GanttPoint point, GanttPoint a, GanttPoint b);

// The arrows of one layout with their routes, for hit testing on every pointer move: the arrow within 10 px of the
// point (10 itself included), the later one on a tie. Each route's bounding box, widened by the hit distance, is
// checked before its segments, so a move costs a few comparisons per arrow far from the pointer.
class GanttEdgeHitModel {
 public:
  GanttEdgeHitModel() = default;
  explicit GanttEdgeHitModel(const std::vector<GanttEdge>& edges);

  [[nodiscard]] std::optional<std::size_t> nearest(GanttPoint point) const;
  [[nodiscard]] const std::vector<GanttPoint>& route(std::size_t index) const { return routes_[index].points; }
  [[nodiscard]] std::size_t size() const { return routes_.size(); }

 private:
  struct Route {
    std::vector<GanttPoint> points;
    double minX, minY, maxX, maxY;
  };
  std::vector<Route> routes_;
};

}  // namespace cadix
