#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "canvas/src/controllers/drawables/drawable.h"
#include "platform/async/stream.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

class PainterController;

// A measurement under a point: a drawable of the canvas by its index, or a polygon (drawable index -1).
struct LabelHitTarget {
  int drawableIndex = -1;
  std::optional<int> polygonIndex;

  bool operator==(const LabelHitTarget&) const = default;
};

// What the image measurement view gives its overlay on every rebuild; the overlay never changes it. Points are in
// the canvas's view coordinates.
struct MeasurementOverlayParams {
  std::string tool = "select";
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  std::optional<std::string> unitSystem;
  std::optional<Size2D> imageSize;
  std::optional<Size2D> viewSize;
  std::vector<Point2D> currentPolygonVertices;
  bool polygonInProgress = false;
  std::vector<std::vector<Point2D>> completedPolygons;
  std::set<int> polygonEdgeIndices;
  // -1 when the selected measurement has no drawable.
  std::optional<int> selectedDrawableIndex;
  std::optional<int> selectedPolygonIndex;
  std::map<int, std::string> drawableDisplayNames;
  std::map<int, std::string> polygonDisplayNames;
  bool showLabels = true;
};

// The measurement overlay's own state, apart from its widget: it follows the drag under way so that live labels
// can track it, and the measurement under the pointer. It watches the pointer without taking it: the widget passes
// each event here first and then on to the canvas. `onRebuild` is called after every change the labels show,
// and after every change of the canvas's drawables while the state lives. Main loop only.
class MeasurementOverlayState {
 public:
  static constexpr double kHitTolerance = 12;
  // A free-hand stroke whose ends are at most this far apart is a measured loop.
  static constexpr double kLoopCloseDistance = 30;

  explicit MeasurementOverlayState(std::function<void()> onRebuild);
  MeasurementOverlayState(const MeasurementOverlayState&) = delete;
  MeasurementOverlayState& operator=(const MeasurementOverlayState&) = delete;

  // The view's rebuild. A new tool ends the drag and the polygon preview; a new controller takes the listener.
  void update(MeasurementOverlayParams params, PainterController* controller);

  [[nodiscard]] const MeasurementOverlayParams& params() const { return params_; }
  [[nodiscard]] PainterController* controller() const { return controller_; }

  // Scale denominator, paper format, image size and view size are all known. Without them the overlay draws no
  // labels, tracks no drag and hits nothing.
  [[nodiscard]] bool canMeasure() const;

  [[nodiscard]] std::optional<LabelHitTarget> hitTestMeasurements(Point2D point) const;
  // The first drawable hit in canvas order, edges left out, wins over the polygons, which are hit on their edges.
  [[nodiscard]] static std::optional<LabelHitTarget> hitTestMeasurements(
      Point2D point, const DrawableList& drawables, const std::set<int>& polygonEdgeIndices,
      const std::vector<std::vector<Point2D>>& completedPolygons);
  [[nodiscard]] static double distToSegment(Point2D p, Point2D a, Point2D b);
  // Inside `box` grown by kHitTolerance on every side: left and top inclusive, right and bottom exclusive.
  [[nodiscard]] static bool insideGrownBox(Point2D p, Rect2D box);

  void onPointerDown(Point2D position);
  void onPointerMove(Point2D position);
  void onPointerUp();
  void onPointerHover(Point2D position);
  void onPointerExit();

  [[nodiscard]] const std::optional<Point2D>& dragStart() const { return dragStart_; }
  [[nodiscard]] const std::optional<Point2D>& dragEnd() const { return dragEnd_; }
  [[nodiscard]] const std::optional<Point2D>& pointerPosition() const { return pointerPosition_; }
  [[nodiscard]] const std::vector<Point2D>& liveFreeHandPoints() const { return liveFreeHandPoints_; }
  [[nodiscard]] bool isDragging() const { return dragging_; }
  [[nodiscard]] const std::optional<int>& hoveredDrawableIndex() const { return hoveredDrawableIndex_; }
  [[nodiscard]] const std::optional<int>& hoveredPolygonIndex() const { return hoveredPolygonIndex_; }

 private:
  [[nodiscard]] bool drawsShapes() const;
  void rebuild();

  std::function<void()> onRebuild_;
  MeasurementOverlayParams params_;
  PainterController* controller_ = nullptr;
  platform::Subscription drawablesListener_;

  std::optional<Point2D> dragStart_;
  std::optional<Point2D> dragEnd_;
  std::optional<Point2D> pointerPosition_;
  std::vector<Point2D> liveFreeHandPoints_;
  bool dragging_ = false;
  std::optional<int> hoveredDrawableIndex_;
  std::optional<int> hoveredPolygonIndex_;
};

}  // namespace tessarel
