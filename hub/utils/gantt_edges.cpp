#include "hub/utils/gantt_edges.h"

#include <algorithm>
#include <cmath>

namespace cadix {

std::vector<GanttPoint> ganttEdgePoints(const GanttEdge& edge) {
  const double gap = edge.x2 - edge.x1;
  if (gap >= 18) {
    return {{edge.x1, edge.y1}, {edge.x1 + 10, edge.y1}, {edge.x1 + 10, edge.y2}, {edge.x2 - 6, edge.y2}};
  }
  const double middle = (edge.y1 + edge.y2) / 2;
  return {{edge.x1, edge.y1},     {edge.x1 + 10, edge.y1}, {edge.x1 + 10, middle},
          {edge.x2 - 16, middle}, {edge.x2 - 16, edge.y2}, {edge.x2 - 6, edge.y2}};
}

GanttPoint ganttPolylineMidpoint(const std::vector<GanttPoint>& points) {
  if (points.size() < 2) return points.empty() ? GanttPoint{} : points.front();
  double total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  }
  double remaining = total / 2;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const GanttPoint a = points[i - 1];
    const GanttPoint b = points[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length >= remaining || i + 1 == points.size()) {
      const double t = length > 0 ? std::clamp(remaining / length, 0.0, 1.0) : 0.0;
      return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    remaining -= length;
  }
  return points.back();
}

double ganttDistanceToSegment(GanttPoint point, GanttPoint a, GanttPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0;
  if (lengthSquared > 0) t = std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
  return std::hypot(point.x - (a.x + t * dx), point.y - (a.y + t * dy));
}

GanttEdgeHitModel::GanttEdgeHitModel(const std::vector<GanttEdge>& edges) {
  routes_.reserve(edges.size());
  for (const GanttEdge& edge : edges) {
    Route route{ganttEdgePoints(edge), 0, 0, 0, 0};
    route.minX = route.maxX = route.points.front().x;
    route.minY = route.maxY = route.points.front().y;
    for (const GanttPoint& p : route.points) {
      route.minX = std::min(route.minX, p.x);
      route.maxX = std::max(route.maxX, p.x);
      route.minY = std::min(route.minY, p.y);
      route.maxY = std::max(route.maxY, p.y);
    }
    routes_.push_back(std::move(route));
  }
}

std::optional<std::size_t> GanttEdgeHitModel::nearest(GanttPoint point) const {
  double best = kGanttEdgeHitDistance;
  std::optional<std::size_t> found;
  for (std::size_t index = 0; index < routes_.size(); ++index) {
    const Route& route = routes_[index];
    if (point.x < route.minX - best || point.x > route.maxX + best || point.y < route.minY - best ||
        point.y > route.maxY + best) {
      continue;
    }
    for (std::size_t i = 1; i < route.points.size(); ++i) {
      const double distance = ganttDistanceToSegment(point, route.points[i - 1], route.points[i]);
      if (distance <= best) {
        best = distance;
        found = index;
      }
    }
  }
  return found;
}

}  // namespace cadix
