#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "canvas/src/controllers/drawables/drawable.h"
#include "canvas/src/controllers/settings/free_style_settings.h"
#include "canvas/src/controllers/settings/painter_settings.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/stream.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

class PainterController;
class ShapeFactory;

// The part of the image measurement view's state that drives its drawing canvas: the seven measuring tools, line
// and rectangle drawing one shape after another, and polygons drawn vertex by vertex as chains of edge lines.
//
// Polygons follow the canvas by identity: each one keeps the edge line objects it drew, and after every change of
// the canvas's drawable list (a tap, an undo, a redo, a clear, a removal, whoever made it) `completedPolygons` and
// `polygonEdgeIndices` are derived again. A polygon is finished while all its edges are on the canvas, so undoing
// a clear or a removal brings it back, and undoing its closing edge leaves the other edges as ordinary lines until
// a redo. Thus, after every step: a finished polygon of n vertices has its n edge lines on the canvas, all in
// `polygonEdgeIndices`; the edges of a polygon in progress are the last drawables; and no vertices are held while
// no polygon is in progress.
//
// `onStateChanged` is the view's state update: it is called after every change of the fields the toolbar and the
// overlay show. Main loop only; the timers and deferred re-arms die with disposePainter or the mixin.
class MeasurementPainterMixin {
 public:
  static constexpr double kStrokeWidth = 3;
  static constexpr double kPolygonCloseDistance = 20;
  static constexpr platform::Clock::Duration kFactoryCheckInterval = std::chrono::milliseconds(500);
  static constexpr platform::Clock::Duration kFactoryRearmDelay = std::chrono::milliseconds(100);

  explicit MeasurementPainterMixin(std::function<void()> onStateChanged);
  MeasurementPainterMixin(const MeasurementPainterMixin&) = delete;
  MeasurementPainterMixin& operator=(const MeasurementPainterMixin&) = delete;
  ~MeasurementPainterMixin();

  // Creates the controller with no drawables, starts the factory check and sets the current tool's factory. Once.
  void initializePainter();
  // Stops the timers and releases the controller; nothing pending touches it afterwards.
  void disposePainter();

  // Null before initializePainter and after disposePainter.
  [[nodiscard]] PainterController* painterController() const { return painterController_.get(); }

  [[nodiscard]] const std::string& currentTool() const { return currentTool_; }
  [[nodiscard]] Color selectedColor() const { return selectedColor_; }
  [[nodiscard]] FreeStyleMode freeStyleMode() const { return freeStyleMode_; }
  [[nodiscard]] bool isDrawingPolygon() const { return isDrawingPolygon_; }
  [[nodiscard]] const std::vector<Point2D>& polygonPoints() const { return polygonPoints_; }
  // Vertex lists in view coordinates, in the order the polygons were closed.
  [[nodiscard]] const std::vector<std::vector<Point2D>>& completedPolygons() const { return completedPolygons_; }
  // Indices into the canvas's drawables of the finished polygons' edges and those of the polygon in progress.
  [[nodiscard]] const std::set<int>& polygonEdgeIndices() const { return polygonEdgeIndices_; }

  void onToolSelect();
  void onToolMove();
  void onToolDraw();
  void onToolErase();
  void onToolLine();
  void onToolRectangle();
  void onToolPolygon();
  // Shapes drawn afterwards take the colour; finished ones keep theirs.
  void onColorChanged(Color color);

  // The view calls this when the canvas reports a new drawable: the canvas dropped its factory at the end of the
  // gesture, and the line and rectangle tools get it back after kFactoryRearmDelay.
  void maintainShapeFactoryAfterDrawing();
  // The periodic check: re-arms the line or rectangle factory when the canvas has none.
  void ensureShapeFactoryActive();
  void updateShapeFactory();
  void updatePainterSettings();

  // A tap on the canvas in view coordinates; only the polygon tool uses it.
  void handleTapDown(Point2D point);
  void handlePolygonClick(Point2D point);

  // Removes a finished polygon's edge lines, each its own undo step; an index outside the list does nothing.
  void removePolygonAt(int index);
  void removeDrawableByRef(const DrawablePtr& drawable);
  // One undo step; an undo brings the drawables back with their polygons.
  void clearDrawables();
  // Saved shapes put back on the canvas as one step: `drawables` in their order, and of them each polygon's closed
  // loop, which stands for its finished polygon of `points` (view coordinates). The loop is the polygon's one edge,
  // so removing it, by hand or by undo, removes the polygon.
  struct RestoredPolygon {
    std::vector<Point2D> points;
    DrawablePtr loop;
  };
  void addRestoredShapes(DrawableList drawables, std::vector<RestoredPolygon> polygons);
  // While a polygon is in progress, steps back one vertex (the last edge goes with it); otherwise the canvas's undo.
  void undoLastAnnotation();
  // Nothing while a polygon is in progress.
  void redoAnnotation();

  // The image area went from `oldViewSize` to `newViewSize`: every shape, the whole undo history and the polygons'
  // vertices move from the image's fitted rectangle in the old area to the one in the new, so that they stay on
  // the same image pixels. Records no undo step. Nothing for the same size or an old rectangle without area.
  void rescaleForViewSize(Size2D imageSize, Size2D oldViewSize, Size2D newViewSize);

  // The canvas settings for the current tool, colour and free-hand mode.
  [[nodiscard]] PainterSettings buildPainterSettings() const;

 private:
  struct PolygonRecord {
    std::vector<Point2D> points;
    DrawableList edges;
  };

  void switchTool(std::string tool, FreeStyleMode mode);
  void enableContinuousShapeDrawing();
  void setActiveShapeFactory(std::shared_ptr<const ShapeFactory> factory);
  void createPolygonLine(Point2D from, Point2D to);
  void resetPolygonDrawing();
  void rebuildPolygonEdgeIndices();
  [[nodiscard]] bool drawsShapes() const;
  void changed();

  std::function<void()> onStateChanged_;
  std::unique_ptr<PainterController> painterController_;
  platform::Subscription drawablesListener_;
  platform::Timer shapeFactoryTimer_;
  platform::Timer rearmTimer_;
  platform::CancellationScope scope_;

  Color selectedColor_;
  FreeStyleMode freeStyleMode_ = FreeStyleMode::none;
  std::string currentTool_ = "select";
  bool isDrawingPolygon_ = false;
  std::vector<Point2D> polygonPoints_;
  DrawableList polygonInProgressEdges_;
  // Every polygon closed on this canvas, finished or not at present, oldest first.
  std::vector<PolygonRecord> polygons_;
  std::vector<std::vector<Point2D>> completedPolygons_;
  // Position of each finished polygon of completedPolygons_ in polygons_.
  std::vector<std::size_t> completedRecords_;
  std::set<int> polygonEdgeIndices_;
};

}  // namespace tessarel
