/*
 * Keeps the state behind an image with measurements drawn on it: the zoom transform, both sizes,
 * the painter, the overlay, the list of entries and the selection. Edits go to the painter first;
 * the entries are then rebuilt from its drawables and polygons, and `changed` passes the result to
 * the overlay and notifies the owner. The image size arrives asynchronously and the view size with
 * layout, in either order, and each arrival rebuilds the entries. The painter's controller may be
 * null, so most methods check for it, but `attach` creates it before use.
 */
#include "app/screens/assessments/widgets/measurement/image_measurement_view_state.h"

#include <utility>

#include "app/screens/assessments/widgets/measurement/image_measurement_zoom.h"
#include "app/screens/assessments/widgets/measurement/measurement_scale.h"
#include "app/screens/assessments/widgets/measurement/user_measurement_annotations.h"
#include "canvas/src/controllers/painter_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

constexpr double kWheelZoomFactor = 1.1;

}  // namespace

ImageMeasurementViewState::ImageMeasurementViewState(ImageMeasurementViewParams params, std::function<void()> onChanged)
    : params_(std::move(params)),
      onChanged_(std::move(onChanged)),
      painter_([this] { changed(); }),
      // The overlay's own changes (the pointer, the drag) only redraw; its parameters come from changed().
      overlay_([this] {
        if (onChanged_) onChanged_();
      }) {}

// The order matters: the owner's callback goes first, so nothing below can notify it during
// teardown. Cancelling the scope then tells a suspended `resolveImageSize` not to touch this
// object.
ImageMeasurementViewState::~ImageMeasurementViewState() {
  onChanged_ = nullptr;
  scope_.cancel();
  // Whoever still waits for the size hears that it did not come.
  for (const std::shared_ptr<SizeWaiter>& waiter : std::exchange(sizeWaiters_, {})) waiter->done.complete(false);
  // Takes the controller away from the overlay before the painter is disposed.
  overlay_.update({}, nullptr);
  painter_.disposePainter();
}

void ImageMeasurementViewState::attach() {
  // A second call does nothing, so the painter is initialized once.
  if (attached_) return;
  attached_ = true;
  painter_.initializePainter();
  // Needs the controller from the line above. A zoom made before attaching lives only in
  // `transform_` and reaches the controller here.
  painter_.painterController()->viewTransform.setValue(transform_);
  changed();
  loadHistoricalMeasurements(false);
}

platform::Future<void> ImageMeasurementViewState::resolveImageSize(std::function<platform::Future<Size2D>()> readSize,
                                                                   std::function<void(const std::string&)> onError) {
  // The token is a local of the coroutine, so it can still be asked after the object has been
  // destroyed.
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementViewState* self = this;
  std::optional<std::string> failure;
  try {
    platform::Future<Size2D> reading = readSize();
    const Size2D size = co_await reading;
    // The object may have gone during the wait; no member may be used before this check.
    if (gone.isCancelled()) co_return;
    self->setImageSize(size);
    co_return;
  } catch (const platform::CancelledError&) {
    // Cancellation ends quietly, with neither a log line nor a call to `onError`.
    co_return;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  // A failure can also arrive after destruction; `onError` is then left alone.
  if (gone.isCancelled()) co_return;
  logError("Failed to resolve image size: " + *failure);
  if (onError) onError("Failed to load image details: " + *failure);
}

// Gives true at once when the size is known. Otherwise a waiter is queued and completes with true
// from `setImageSize`, or with false at the deadline or on destruction. Each of these takes the
// waiter off the list before completing it, so it completes only once.
platform::Future<bool> ImageMeasurementViewState::waitForImageSize() {
  if (imageSize_) return platform::Future<bool>::ready(true);
  auto waiter = std::make_shared<SizeWaiter>();
  platform::Future<bool> done = waiter->done.future();
  SizeWaiter* raw = waiter.get();
  // `raw` serves only for comparison and is never dereferenced. Capturing the shared pointer
  // instead would let the waiter's own timer keep the waiter alive.
  waiter->deadline = platform::Clock::current().timer(kImageSizeWait, [this, raw] {
    for (auto it = sizeWaiters_.begin(); it != sizeWaiters_.end(); ++it) {
      if (it->get() != raw) continue;
      // The copy keeps the waiter alive past the erase. Erasing comes before completing, since
      // whoever is waiting may run and queue a new waiter.
      const std::shared_ptr<SizeWaiter> held = *it;
      sizeWaiters_.erase(it);
      held->done.complete(false);
      return;
    }
  });
  sizeWaiters_.push_back(std::move(waiter));
  return done;
}

void ImageMeasurementViewState::setImageSize(Size2D size) {
  // Set before the waiters complete, so code resumed by them already finds the size. The exchange
  // empties the list first, which keeps the loop independent of waiters added meanwhile.
  imageSize_ = size;
  for (const std::shared_ptr<SizeWaiter>& waiter : std::exchange(sizeWaiters_, {})) waiter->done.complete(true);
  rebuildMeasurementEntries();
}

std::optional<Rect2D> ImageMeasurementViewState::fittedImageRect() const {
  if (!imageSize_ || !viewSize_) return std::nullopt;
  return computeFittedImageRect(*imageSize_, *viewSize_);
}

void ImageMeasurementViewState::handleSizeChanged(Size2D size) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(size.width > 0) || !(size.height > 0)) return;
  if (viewSize_ == size) return;
  // Must run while `viewSize_` still holds the old size, because existing drawings are rescaled
  // from old to new. The first size has nothing to be rescaled from.
  if (viewSize_ && imageSize_) painter_.rescaleForViewSize(*imageSize_, *viewSize_, size);
  viewSize_ = size;
  rebuildMeasurementEntries();
}

double ImageMeasurementViewState::currentScale() const { return ImageMeasurementZoom::currentScale(transform_); }

void ImageMeasurementViewState::zoomIn() { setTransform(ImageMeasurementZoom::zoomIn(transform_, viewSize_)); }

void ImageMeasurementViewState::zoomOut() { setTransform(ImageMeasurementZoom::zoomOut(transform_, viewSize_)); }

void ImageMeasurementViewState::resetZoom() { setTransform(kIdentityMatrix4); }

void ImageMeasurementViewState::zoomWithWheel(Point2D focal, bool in) {
  // The two factors are reciprocal, so a notch in and a notch out multiply to 1.
  setTransform(ImageMeasurementZoom::zoomAbout(transform_, focal, in ? kWheelZoomFactor : 1 / kWheelZoomFactor));
}

void ImageMeasurementViewState::pan(double dx, double dy) {
  if (painter_.currentTool() != "move") return;
  setTransform(ImageMeasurementZoom::pan(transform_, dx, dy));
}

Point2D ImageMeasurementViewState::toCanvas(Point2D areaPoint) const {
  return ImageMeasurementZoom::toCanvas(transform_, areaPoint);
}

// These three tools are handled elsewhere: select and polygon through `tapDown`, move through
// `pan`.
bool ImageMeasurementViewState::canvasTakesInput() const {
  const std::string& tool = painter_.currentTool();
  return tool != "select" && tool != "move" && tool != "polygon";
}

// With the select tool, a hit selects the entry and returns its index, while a miss keeps the
// current selection. With any other tool the tap goes to the painter and the result is none.
std::optional<ImageMeasurementTap> ImageMeasurementViewState::tapDown(Point2D canvasPoint) {
  if (painter_.currentTool() == "select") {
    const std::optional<LabelHitTarget> target = overlay_.hitTestMeasurements(canvasPoint);
    if (!target) return std::nullopt;
    const std::optional<std::size_t> index = entryForTarget(entries_, *target);
    if (!index) return std::nullopt;
    selectEntry(*index);
    return ImageMeasurementTap{*index};
  }
  const bool wasDrawing = painter_.isDrawingPolygon();
  painter_.handleTapDown(canvasPoint);
  // Comparing the state before and after finds the tap that ended a polygon. Only that tap
  // rebuilds the entries; one that leaves the polygon in progress does not.
  if (wasDrawing && !painter_.isDrawingPolygon()) {
    rebuildMeasurementEntries();
    scheduleSave();
  }
  return std::nullopt;
}

void ImageMeasurementViewState::selectEntry(std::size_t index) {
  if (index >= entries_.size()) return;
  selectedEntryIndex_ = index;
  changed();
}

MeasurementEntryScale ImageMeasurementViewState::entryScale() const {
  return MeasurementEntryScale{.scaleDenominator = params_.scaleDenominator,
                               .paperFormat = params_.paperFormat,
                               .unitSystem = params_.unitSystem,
                               .imageSize = imageSize_,
                               .viewSize = viewSize_};
}

void ImageMeasurementViewState::rebuildMeasurementEntries() {
  static const DrawableList kNone;
  const PainterController* controller = painter_.painterController();
  entries_ =
      tessarel::rebuildMeasurementEntries(controller ? controller->drawables() : kNone, painter_.polygonEdgeIndices(),
                                          painter_.completedPolygons(), entryScale(), entries_);
  // The selection is a plain index, so it is dropped once the rebuilt list is too short for it.
  // This has to precede `changed`, which hands the selection to the overlay.
  if (selectedEntryIndex_ && *selectedEntryIndex_ >= entries_.size()) selectedEntryIndex_.reset();
  changed();
}

void ImageMeasurementViewState::renameEntry(std::size_t index, std::string name) {
  if (index >= entries_.size()) return;
  // The name lives in the entry and not in the painter, so no rebuild is needed.
  entries_[index].customName = std::move(name);
  changed();
  scheduleSave();
}

void ImageMeasurementViewState::deleteEntry(std::size_t index) {
  if (index >= entries_.size()) return;
  deleteMeasurementEntry(painter_, entries_[index]);
  // Later entries move up by one after a removal, so a kept index could point at a different
  // entry. The reset comes before the rebuild, whose `changed` would otherwise highlight that one.
  selectedEntryIndex_.reset();
  rebuildMeasurementEntries();
  scheduleSave();
}

void ImageMeasurementViewState::drawableCreated() {
  painter_.maintainShapeFactoryAfterDrawing();
  rebuildMeasurementEntries();
  scheduleSave();
}

void ImageMeasurementViewState::drawableDeleted() {
  rebuildMeasurementEntries();
  scheduleSave();
}

void ImageMeasurementViewState::clearAnnotations() {
  painter_.clearDrawables();
  entries_.clear();
  selectedEntryIndex_.reset();
  changed();
  scheduleSave();
}

void ImageMeasurementViewState::undoAndSave() {
  // Undo works on the painter alone; the entries are derived from it and must be rebuilt
  // afterwards, as for redo.
  painter_.undoLastAnnotation();
  rebuildMeasurementEntries();
  scheduleSave();
}

void ImageMeasurementViewState::redoAndSave() {
  painter_.redoAnnotation();
  rebuildMeasurementEntries();
  scheduleSave();
}

void ImageMeasurementViewState::setShowLabels(bool show) {
  showLabels_ = show;
  changed();
}

MeasurementOverlayParams ImageMeasurementViewState::overlayParams() const {
  MeasurementOverlayParams params{.tool = painter_.currentTool(),
                                  .scaleDenominator = params_.scaleDenominator,
                                  .paperFormat = params_.paperFormat,
                                  .unitSystem = params_.unitSystem,
                                  .imageSize = imageSize_,
                                  .viewSize = viewSize_,
                                  .currentPolygonVertices = painter_.polygonPoints(),
                                  .polygonInProgress = painter_.isDrawingPolygon(),
                                  .completedPolygons = painter_.completedPolygons(),
                                  .polygonEdgeIndices = painter_.polygonEdgeIndices(),
                                  .drawableDisplayNames = buildDrawableDisplayNames(entries_),
                                  .polygonDisplayNames = buildPolygonDisplayNames(entries_),
                                  .showLabels = showLabels_};
  if (selectedEntryIndex_ && *selectedEntryIndex_ < entries_.size()) {
    const MeasurementEntry& selected = entries_[*selectedEntryIndex_];
    // The entry's references are translated into the overlay's terms, since the overlay knows
    // drawables and polygons but not positions in `entries_`.
    params.selectedDrawableIndex = selected.drawableIndex;
    params.selectedPolygonIndex = selected.polygonIndex;
  }
  return params;
}

void ImageMeasurementViewState::updateOverlay() { overlay_.update(overlayParams(), painter_.painterController()); }

std::optional<ImageMeasurementDrawables> ImageMeasurementViewState::getCurrentDrawables() const {
  const std::optional<Rect2D> fitted = fittedImageRect();
  const PainterController* controller = painter_.painterController();
  if (!fitted || !controller) return std::nullopt;
  // `imageSize_` can be dereferenced because `fitted` has a value only when both sizes are known.
  return ImageMeasurementDrawables{controller->drawables(), *imageSize_, *fitted};
}

// Unlike `getCurrentDrawables`, this needs only the controller; a size that is still unknown is
// passed on as none.
std::optional<std::vector<std::shared_ptr<Annotation>>> ImageMeasurementViewState::getAnnotationsForChat() const {
  const PainterController* controller = painter_.painterController();
  if (!controller) return std::nullopt;
  return userMeasurementAnnotations(controller->drawables(), painter_.polygonEdgeIndices(),
                                    painter_.completedPolygons(), painter_.selectedColor(), imageSize_, viewSize_);
}

platform::Future<void> ImageMeasurementViewState::refresh() {
  loadHistoricalMeasurements(true);
  return platform::Future<void>::ready();
}

void ImageMeasurementViewState::scheduleSave() {}

void ImageMeasurementViewState::loadHistoricalMeasurements(bool /*forceRefresh*/) {}

void ImageMeasurementViewState::showAnnotationLinks() {}

void ImageMeasurementViewState::triggerAIMeasurement() {}

void ImageMeasurementViewState::setTransform(const Matrix4& transform) {
  // An unchanged transform, such as a reset at identity, causes no redraw.
  if (transform == transform_) return;
  transform_ = transform;
  // Before `attach` there may be no controller; `transform_` then keeps the value until `attach`
  // hands it over.
  if (PainterController* controller = painter_.painterController()) controller->viewTransform.setValue(transform_);
  changed();
}

void ImageMeasurementViewState::changed() {
  // The overlay's update redraws through its own callback, which must not come back here.
  if (!updatingOverlay_) {
    updatingOverlay_ = true;
    updateOverlay();
    updatingOverlay_ = false;
  }
  // Runs on nested calls too, and the overlay's callback may already have notified the owner
  // during the update. One change can therefore reach `onChanged_` more than once, so it must
  // tolerate repeats.
  if (onChanged_) onChanged_();
}

}  // namespace tessarel
