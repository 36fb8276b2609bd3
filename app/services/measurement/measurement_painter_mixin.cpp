/*
 * Turns tool choices and canvas taps into settings, shape factories and drawables of one
 * PainterController, which exists between initializePainter and disposePainter. A tool or colour
 * change sets the settings first and the shape factory after them, since freshly built settings
 * carry no factory. Taps with the polygon tool gather vertices and draw edge lines between them,
 * until a tap near the first vertex turns the chain into a record in polygons_. Whenever the
 * drawable list changes, a listener derives the finished polygons and the edge indices again by
 * looking up the recorded edge objects in that list.
 */
#include "app/services/measurement/measurement_painter_mixin.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/services/measurement/measurement_color_palette.h"
#include "app/services/measurement/measurement_scaling_helper.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/factories/line_factory.h"
#include "canvas/src/controllers/factories/rectangle_factory.h"
#include "canvas/src/controllers/painter_controller.h"
#include "platform/async/owned_work.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

Paint strokePaint(Color color) {
  return Paint{.color = color, .strokeWidth = MeasurementPainterMixin::kStrokeWidth, .style = PaintStyle::stroke};
}

// Under these tools a drag must not leave a free-hand stroke, so buildPainterSettings turns the
// free-hand mode off for them whatever freeStyleMode_ holds.
bool isPlacingTool(const std::string& tool) {
  return tool == "line" || tool == "rectangle" || tool == "polygon" || tool == "move" || tool == "select";
}

}  // namespace

MeasurementPainterMixin::MeasurementPainterMixin(std::function<void()> onStateChanged)
    : onStateChanged_(std::move(onStateChanged)), selectedColor_(kMeasurementColorPalette.front().color) {}

MeasurementPainterMixin::~MeasurementPainterMixin() { disposePainter(); }

void MeasurementPainterMixin::initializePainter() {
  // A second call keeps the existing controller, and with it the drawables and their history.
  if (painterController_) return;
  painterController_ = std::make_unique<PainterController>(
      PainterControllerValue(std::make_shared<const PainterSettings>(buildPainterSettings())));
  drawablesListener_ = painterController_->addListener([this] { rebuildPolygonEdgeIndices(); });
  shapeFactoryTimer_ =
      platform::Clock::current().periodic(kFactoryCheckInterval, [this] { ensureShapeFactoryActive(); });
  updateShapeFactory();
}

void MeasurementPainterMixin::disposePainter() {
  // The scope goes first, so deferred work already queued finds it cancelled. The timers and the
  // listener capture `this` and use the controller, so they are dropped before it is released.
  scope_.cancel();
  shapeFactoryTimer_ = {};
  rearmTimer_ = {};
  drawablesListener_ = {};
  painterController_.reset();
}

PainterSettings MeasurementPainterMixin::buildPainterSettings() const {
  PainterSettings settings;
  settings.freeStyleSettings =
      FreeStyleSettings{.mode = isPlacingTool(currentTool_) ? FreeStyleMode::none : freeStyleMode_,
                        .color = selectedColor_,
                        .strokeWidth = kStrokeWidth};
  settings.textSettings =
      TextSettings{.textStyle = TextStyle{.fontSize = 16, .fontWeight = 700, .color = selectedColor_},
                   .focusNode = std::make_shared<FocusNode>()};
  settings.shapeSettings = ShapeSettings{.factory = nullptr, .paint = strokePaint(selectedColor_)};
  settings.scaleSettings = ScaleSettings{.enabled = false};
  return settings;
}

bool MeasurementPainterMixin::drawsShapes() const { return currentTool_ == "line" || currentTool_ == "rectangle"; }

void MeasurementPainterMixin::changed() {
  if (onStateChanged_) onStateChanged_();
}

// The tool and mode must be stored before updatePainterSettings, which reads both. Leaving the
// polygon tool halfway, or choosing it again, gives up the polygon in progress.
void MeasurementPainterMixin::switchTool(std::string tool, FreeStyleMode mode) {
  currentTool_ = std::move(tool);
  freeStyleMode_ = mode;
  resetPolygonDrawing();
  updatePainterSettings();
  changed();
}

void MeasurementPainterMixin::onToolSelect() { switchTool("select", FreeStyleMode::none); }
void MeasurementPainterMixin::onToolMove() { switchTool("move", FreeStyleMode::none); }
void MeasurementPainterMixin::onToolDraw() { switchTool("draw", FreeStyleMode::draw); }
void MeasurementPainterMixin::onToolErase() { switchTool("erase", FreeStyleMode::erase); }
void MeasurementPainterMixin::onToolPolygon() { switchTool("polygon", FreeStyleMode::none); }

void MeasurementPainterMixin::onToolLine() {
  switchTool("line", FreeStyleMode::none);
  enableContinuousShapeDrawing();
}

void MeasurementPainterMixin::onToolRectangle() {
  switchTool("rectangle", FreeStyleMode::none);
  enableContinuousShapeDrawing();
}

void MeasurementPainterMixin::onColorChanged(Color color) {
  selectedColor_ = color;
  updatePainterSettings();
  changed();
}

void MeasurementPainterMixin::updatePainterSettings() {
  if (!painterController_) return;
  painterController_->setSettings(buildPainterSettings());
  updateShapeFactory();
}

void MeasurementPainterMixin::updateShapeFactory() {
  if (!painterController_) return;
  try {
    if (currentTool_ == "line") {
      setActiveShapeFactory(std::make_shared<const LineFactory>());
    } else if (currentTool_ == "rectangle") {
      setActiveShapeFactory(std::make_shared<const RectangleFactory>());
    } else {
      setActiveShapeFactory(nullptr);
    }
  } catch (const std::exception& error) {
    // The periodic check tries again.
    logWarning("Could not set the measurement shape tool: " + std::string(error.what()));
    // Falling back to no factory keeps the retry working: ensureShapeFactoryActive acts only when
    // the canvas has none. A second failure is swallowed, so no exception leaves this method.
    try {
      setActiveShapeFactory(nullptr);
    } catch (...) {
    }
  }
}

void MeasurementPainterMixin::setActiveShapeFactory(std::shared_ptr<const ShapeFactory> factory) {
  painterController_->setShapeFactory(std::move(factory));
}

void MeasurementPainterMixin::ensureShapeFactoryActive() {
  if (scope_.isCancelled() || !painterController_ || !drawsShapes()) return;
  if (!painterController_->shapeFactory()) updateShapeFactory();
}

void MeasurementPainterMixin::maintainShapeFactoryAfterDrawing() {
  if (!drawsShapes()) return;
  // The tool is checked again when the timer fires, because the user may have switched during the
  // delay and a factory set then would belong to no drawing tool.
  rearmTimer_ = platform::Clock::current().timer(kFactoryRearmDelay, [this] {
    if (scope_.isCancelled() || !drawsShapes()) return;
    updateShapeFactory();
  });
}

void MeasurementPainterMixin::enableContinuousShapeDrawing() {
  // Sets the factory once more from the main loop, after the current call has finished; the scope
  // drops the work if the painter is disposed first.
  platform::runLater(scope_, [this] { updateShapeFactory(); });
}

void MeasurementPainterMixin::handleTapDown(Point2D point) {
  if (currentTool_ == "polygon") handlePolygonClick(point);
}

void MeasurementPainterMixin::handlePolygonClick(Point2D point) {
  if (!painterController_) return;
  // Closing needs three vertices, so with two a tap near the first one simply adds a third. With
  // the first vertex at (0, 0), a tap at (12, 16) is exactly 20 away and closes the polygon; the
  // tap itself does not become a vertex, as the last edge runs to the first vertex.
  if (polygonPoints_.size() >= 3) {
    const Point2D first = polygonPoints_.front();
    if (std::hypot(point.x - first.x, point.y - first.y) <= kPolygonCloseDistance) {
      std::vector<Point2D> points = polygonPoints_;
      createPolygonLine(polygonPoints_.back(), first);
      PolygonRecord record{.points = std::move(points), .edges = std::move(polygonInProgressEdges_)};
      polygons_.push_back(std::move(record));
      resetPolygonDrawing();
      // The record was added after the closing edge had already notified the listener, so the
      // lists are derived once more to show the polygon as finished.
      rebuildPolygonEdgeIndices();
      changed();
      return;
    }
  }
  if (isDrawingPolygon_) {
    // back() is valid here because isDrawingPolygon_ is true only while at least one vertex is
    // held: undoLastAnnotation resets the drawing instead of removing the last one.
    createPolygonLine(polygonPoints_.back(), point);
  } else {
    isDrawingPolygon_ = true;
  }
  polygonPoints_.push_back(point);
  changed();
}

void MeasurementPainterMixin::createPolygonLine(Point2D from, Point2D to) {
  // LineDrawable takes a centre, a length and an angle in place of two ends. From (0, 0) to (30,
  // 40) this gives the centre (15, 20), the length 50 and an angle of about 0.93 radians.
  const Point2D middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  auto line =
      std::make_shared<const LineDrawable>(middle, std::hypot(to.x - from.x, to.y - from.y),
                                           strokePaint(selectedColor_), std::atan2(to.y - from.y, to.x - from.x), 1);
  polygonInProgressEdges_.push_back(line);
  // The edge is recorded before it is added, so the listener sees it as an edge at once.
  painterController_->addDrawables({line}, true);
}

void MeasurementPainterMixin::resetPolygonDrawing() {
  const bool hadEdges = !polygonInProgressEdges_.empty();
  isDrawingPolygon_ = false;
  polygonPoints_.clear();
  // An abandoned polygon's edges stay on the canvas as ordinary lines.
  polygonInProgressEdges_.clear();
  if (hadEdges) rebuildPolygonEdgeIndices();
}

// Drawable indices shift with every insertion and removal, so nothing is patched: all three lists
// are built anew from object identity. For a canvas of a stroke followed by a triangle's three
// edges, the edge indices become 1, 2 and 3.
void MeasurementPainterMixin::rebuildPolygonEdgeIndices() {
  polygonEdgeIndices_.clear();
  completedPolygons_.clear();
  completedRecords_.clear();
  if (!painterController_) return;
  std::unordered_map<const Drawable*, int> indexOf;
  const DrawableList& drawables = painterController_->drawables();
  for (std::size_t index = 0; index < drawables.size(); ++index) {
    indexOf.emplace(drawables[index].get(), static_cast<int>(index));
  }
  for (std::size_t record = 0; record < polygons_.size(); ++record) {
    const DrawableList& edges = polygons_[record].edges;
    const bool present =
        std::ranges::all_of(edges, [&indexOf](const DrawablePtr& edge) { return indexOf.contains(edge.get()); });
    // The record stays in polygons_ though it is skipped, which lets an undo that returns the same
    // edge objects finish the polygon again. completedRecords_ bridges the gap: if the second of
    // three records is skipped, it holds 0 and 2.
    if (!present) continue;
    for (const DrawablePtr& edge : edges) polygonEdgeIndices_.insert(indexOf.at(edge.get()));
    completedPolygons_.push_back(polygons_[record].points);
    completedRecords_.push_back(record);
  }
  for (const DrawablePtr& edge : polygonInProgressEdges_) {
    if (auto found = indexOf.find(edge.get()); found != indexOf.end()) polygonEdgeIndices_.insert(found->second);
  }
}

void MeasurementPainterMixin::rescaleForViewSize(Size2D imageSize, Size2D oldViewSize, Size2D newViewSize) {
  if (!painterController_ || oldViewSize == newViewSize) return;
  const Rect2D from = MeasurementScalingHelper::calculateImageRect(imageSize, oldViewSize);
  const Rect2D to = MeasurementScalingHelper::calculateImageRect(imageSize, newViewSize);
  const double fromWidth = from.right - from.left;
  const double fromHeight = from.bottom - from.top;
  if (fromWidth <= 0 || fromHeight <= 0) return;
  // Maps a point linearly between the two fitted rectangles. If the old one starts at x 10 and is
  // 100 wide and the new one starts at 0 and is 200 wide, x 35 becomes 0 + 25 * 200 / 100 = 50.
  auto mapPoint = [&](Point2D point) {
    return Point2D{to.left + (point.x - from.left) * (to.right - to.left) / fromWidth,
                   to.top + (point.y - from.top) * (to.bottom - to.top) / fromHeight};
  };
  // One mapped object per drawable, shared by the canvas, its history and the polygons' edges, which are found by
  // identity.
  auto mapped = std::make_shared<std::unordered_map<const Drawable*, DrawablePtr>>();
  // The map is held by shared pointer so that copies of this function still share one set of
  // results. Without that, a polygon's edge and the canvas's line could become two different
  // objects and the polygon would no longer be found.
  auto mapDrawable = [mapped, imageSize, oldViewSize, newViewSize](const DrawablePtr& drawable) {
    if (auto found = mapped->find(drawable.get()); found != mapped->end()) return found->second;
    DrawablePtr result =
        MeasurementScalingHelper::scaleDrawables({drawable}, imageSize, oldViewSize, newViewSize).at(0);
    mapped->emplace(drawable.get(), result);
    return result;
  };
  // The records switch to the mapped edges before the canvas does, and the lists are derived only
  // after both have moved, when the identities match again.
  for (PolygonRecord& polygon : polygons_) {
    for (Point2D& point : polygon.points) point = mapPoint(point);
    for (DrawablePtr& edge : polygon.edges) edge = mapDrawable(edge);
  }
  for (Point2D& point : polygonPoints_) point = mapPoint(point);
  for (DrawablePtr& edge : polygonInProgressEdges_) edge = mapDrawable(edge);
  painterController_->mapDrawables(mapDrawable);
  rebuildPolygonEdgeIndices();
  changed();
}

// `index` is a position in completedPolygons_, not in polygons_, so it is translated through
// completedRecords_.
void MeasurementPainterMixin::removePolygonAt(int index) {
  if (!painterController_ || index < 0 || index >= static_cast<int>(completedRecords_.size())) return;
  // A copy: every removal derives the polygons again.
  const DrawableList edges = polygons_[completedRecords_[index]].edges;
  for (const DrawablePtr& edge : edges) painterController_->removeDrawable(edge);
  changed();
}

// Taking away one edge of a finished polygon is allowed: the listener then drops the polygon from
// the finished ones, and its other edges count as ordinary lines.
void MeasurementPainterMixin::removeDrawableByRef(const DrawablePtr& drawable) {
  if (!painterController_) return;
  painterController_->removeDrawable(drawable);
  changed();
}

void MeasurementPainterMixin::clearDrawables() {
  if (!painterController_) return;
  // The vertices in progress go first, since their edges are about to leave the canvas. Records in
  // polygons_ are kept, because an undo of the clear needs them.
  resetPolygonDrawing();
  painterController_->clearDrawables();
  changed();
}

void MeasurementPainterMixin::addRestoredShapes(DrawableList drawables, std::vector<RestoredPolygon> polygons) {
  if (!painterController_) return;
  // The records come first, so the listener sees the loops as edges at once.
  for (RestoredPolygon& polygon : polygons) {
    // The loop must be the same object as in `drawables`, as it is found by address. A polygon
    // without a loop gets no record.
    if (polygon.loop) polygons_.push_back({std::move(polygon.points), {std::move(polygon.loop)}});
  }
  painterController_->addDrawables(std::move(drawables), true);
  changed();
}

void MeasurementPainterMixin::undoLastAnnotation() {
  if (!painterController_) return;
  if (isDrawingPolygon_) {
    // With three vertices there are two edges: the third vertex, the second edge and its line on
    // the canvas go together. A lone vertex has drawn nothing, so the canvas's history is left
    // alone.
    if (polygonPoints_.size() > 1) {
      polygonPoints_.pop_back();
      if (!polygonInProgressEdges_.empty()) polygonInProgressEdges_.pop_back();
      painterController_->undo();
    } else {
      resetPolygonDrawing();
    }
    changed();
    return;
  }
  painterController_->undo();
  changed();
}

void MeasurementPainterMixin::redoAnnotation() {
  // A redo now could return an edge whose vertex undoLastAnnotation has already dropped, and the
  // vertices and edges would no longer correspond.
  if (!painterController_ || isDrawingPolygon_) return;
  painterController_->redo();
  changed();
}

}  // namespace tessarel
