/*
 * Keeps the interaction state of the measurement overlay: the running drag, the freehand points,
 * the pointer position and what is hovered. Pointer handlers change these fields according to the
 * current tool and then call rebuild, which runs the owner's callback, so the fields must be up to
 * date before that call. Changes reported by the canvas controller lead to the same callback.
 * Hovering relies on the hit tests, which look at the drawables first and at the completed
 * polygons after them.
 */
#include "app/services/measurement/measurement_overlay_state.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

namespace {

constexpr double kTolerance = MeasurementOverlayState::kHitTolerance;

bool insideGrownBox(Point2D p, double left, double top, double right, double bottom) {
  return MeasurementOverlayState::insideGrownBox(p, Rect2D{left, top, right, bottom});
}

// Tests by the kind of drawable; kinds not handled here are not hit.
bool hitsDrawable(Point2D p, const Drawable& drawable) {
  if (const auto* line = dynamic_cast<const LineDrawable*>(&drawable)) {
    // position is the middle of the line, so the ends lie half the scaled length away on either
    // side. Length 100 at scale 2, angle 0 and position (200, 50) runs from (100, 50) to (300,
    // 50).
    const double half = line->length() * line->scale() / 2;
    const Point2D offset{std::cos(line->rotationAngle()) * half, std::sin(line->rotationAngle()) * half};
    const Point2D centre = line->position();
    return MeasurementOverlayState::distToSegment(p, {centre.x - offset.x, centre.y - offset.y},
                                                  {centre.x + offset.x, centre.y + offset.y}) <= kTolerance;
  }
  if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(&drawable)) {
    // The absolute value keeps left below right when a size or scale is negative.
    const double halfWidth = std::abs(rectangle->size().width * rectangle->scale()) / 2;
    const double halfHeight = std::abs(rectangle->size().height * rectangle->scale()) / 2;
    const Point2D centre = rectangle->position();
    return insideGrownBox(p, centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight);
  }
  if (const auto* stroke = dynamic_cast<const FreeStyleDrawable*>(&drawable)) {
    const PathPoints& path = stroke->path();
    // Also guarantees a non-empty path for front, back and minmax below.
    if (path.size() <= 2) return false;
    const double ends = distanceBetween(path.front(), path.back());
    if (ends < 0.001 || ends > MeasurementOverlayState::kLoopCloseDistance) return false;
    // A nearly closed stroke is hit anywhere in its bounding box, not just along its path.
    const auto [minX, maxX] = std::ranges::minmax(path | std::views::transform(&Point2D::x));
    const auto [minY, maxY] = std::ranges::minmax(path | std::views::transform(&Point2D::y));
    return insideGrownBox(p, minX, minY, maxX, maxY);
  }
  return false;
}

}  // namespace

MeasurementOverlayState::MeasurementOverlayState(std::function<void()> onRebuild) : onRebuild_(std::move(onRebuild)) {}

void MeasurementOverlayState::update(MeasurementOverlayParams params, PainterController* controller) {
  // Has to be compared before params_ is overwritten.
  const bool toolChanged = params.tool != params_.tool;
  params_ = std::move(params);
  // Drops the unfinished input of the previous tool, so that the next tool does not start from it.
  if (toolChanged) {
    dragStart_.reset();
    dragEnd_.reset();
    pointerPosition_.reset();
    liveFreeHandPoints_ = {};
    dragging_ = false;
  }
  // Subscribes again only for a different controller. The callback captures this, so the object
  // must stay at its address while subscribed. The controller is kept as a plain pointer and used
  // by later hit tests, so it must outlive that use or be replaced through update.
  if (controller != controller_) {
    controller_ = controller;
    drawablesListener_ = controller_ ? controller_->addListener([this] { rebuild(); }) : platform::Subscription();
  }
}

bool MeasurementOverlayState::canMeasure() const {
  return params_.scaleDenominator && params_.paperFormat && params_.imageSize && params_.viewSize;
}

bool MeasurementOverlayState::drawsShapes() const { return params_.tool == "line" || params_.tool == "rectangle"; }

void MeasurementOverlayState::rebuild() {
  if (onRebuild_) onRebuild_();
}

// Left and top edges are included, right and bottom ones are not: with a tolerance of t, a box
// from 10 to 50 takes x from 10 - t up to but not including 50 + t.
bool MeasurementOverlayState::insideGrownBox(Point2D p, Rect2D box) {
  return p.x >= box.left - kTolerance && p.x < box.right + kTolerance && p.y >= box.top - kTolerance &&
         p.y < box.bottom + kTolerance;
}

double MeasurementOverlayState::distToSegment(Point2D p, Point2D a, Point2D b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  // A segment without length is treated as a point, which avoids a division by zero.
  if (lengthSquared == 0) return distanceBetween(p, a);
  // t is the nearest position along the segment, held between its ends. For a (0, 0), b (10, 0)
  // and p (13, 4) it is 1.3, held at 1, so the distance is taken to b and is 5.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
  return distanceBetween(p, {a.x + t * dx, a.y + t * dy});
}

std::optional<LabelHitTarget> MeasurementOverlayState::hitTestMeasurements(Point2D point) const {
  if (!canMeasure() || !controller_) return std::nullopt;
  return hitTestMeasurements(point, controller_->drawables(), params_.polygonEdgeIndices, params_.completedPolygons);
}

std::optional<LabelHitTarget> MeasurementOverlayState::hitTestMeasurements(
    Point2D point, const DrawableList& drawables, const std::set<int>& polygonEdgeIndices,
    const std::vector<std::vector<Point2D>>& completedPolygons) {
  for (std::size_t index = 0; index < drawables.size(); ++index) {
    // Skipped indices still count, so the result is a position in the full drawables list.
    if (polygonEdgeIndices.contains(static_cast<int>(index))) continue;
    // The first match in list order wins where drawables overlap.
    if (hitsDrawable(point, *drawables[index])) return LabelHitTarget{.drawableIndex = static_cast<int>(index)};
  }
  for (std::size_t polygon = 0; polygon < completedPolygons.size(); ++polygon) {
    const std::vector<Point2D>& vertices = completedPolygons[polygon];
    if (vertices.size() <= 2) continue;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
      // The modulo adds the closing edge: with four vertices, the last one pairs with vertex 0.
      // Only the outline is tested, so a point deep inside a polygon does not hit it.
      if (distToSegment(point, vertices[k], vertices[(k + 1) % vertices.size()]) <= kTolerance) {
        return LabelHitTarget{.drawableIndex = -1, .polygonIndex = static_cast<int>(polygon)};
      }
    }
  }
  return std::nullopt;
}

void MeasurementOverlayState::onPointerDown(Point2D position) {
  if (!canMeasure()) return;
  if (drawsShapes()) {
    dragStart_ = position;
    // Both ends start at the press, so the live shape has zero size until the pointer moves.
    dragEnd_ = position;
    dragging_ = true;
  } else if (params_.tool == "draw") {
    // Replaces the points, including a loop kept from the stroke before.
    liveFreeHandPoints_ = {position};
    dragging_ = true;
  } else {
    return;
  }
  rebuild();
}

void MeasurementOverlayState::onPointerMove(Point2D position) {
  bool changed = false;
  // The polygon tool follows the pointer without a drag and even when nothing can be measured.
  if (params_.tool == "polygon") {
    pointerPosition_ = position;
    changed = true;
  }
  // Moves without a preceding press must not extend a shape or stroke.
  if (dragging_ && canMeasure()) {
    if (drawsShapes()) {
      dragEnd_ = position;
      changed = true;
    } else if (params_.tool == "draw") {
      liveFreeHandPoints_.push_back(position);
      changed = true;
    }
  }
  if (changed) rebuild();
}

void MeasurementOverlayState::onPointerUp() {
  if (!canMeasure()) return;
  dragging_ = false;
  if (drawsShapes()) {
    dragStart_.reset();
    dragEnd_.reset();
  } else if (params_.tool == "draw") {
    // A nearly closed loop keeps its live area label until the next stroke or tool.
    if (liveFreeHandPoints_.size() >= 3 &&
        distanceBetween(liveFreeHandPoints_.front(), liveFreeHandPoints_.back()) > kLoopCloseDistance) {
      liveFreeHandPoints_.clear();
    }
  }
  rebuild();
}

void MeasurementOverlayState::onPointerHover(Point2D position) {
  const std::optional<LabelHitTarget> target = hitTestMeasurements(position);
  std::optional<int> drawable;
  std::optional<int> polygon;
  // A polygon hit carries drawableIndex -1, so at most one of the two hover indices is set.
  // Without a hit both are empty, which clears the earlier hover.
  if (target && target->polygonIndex) {
    polygon = target->polygonIndex;
  } else if (target && target->drawableIndex >= 0) {
    drawable = target->drawableIndex;
  }
  const bool changed = drawable != hoveredDrawableIndex_ || polygon != hoveredPolygonIndex_;
  // Rebuilding is skipped while the hovered target stays the same, except for the polygon tool,
  // whose preview follows every hover.
  if (!changed && params_.tool != "polygon") return;
  hoveredDrawableIndex_ = drawable;
  hoveredPolygonIndex_ = polygon;
  if (params_.tool == "polygon") pointerPosition_ = position;
  rebuild();
}

void MeasurementOverlayState::onPointerExit() {
  // Nothing was highlighted, so there is nothing to refresh. pointerPosition_ is left as it was in
  // either case.
  if (!hoveredDrawableIndex_ && !hoveredPolygonIndex_) return;
  hoveredDrawableIndex_.reset();
  hoveredPolygonIndex_.reset();
  rebuild();
}

}  // namespace tessarel
