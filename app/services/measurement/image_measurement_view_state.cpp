/*
 * Keeps the shapes drawn over one image or page, the list of entries made from them, the zoom and
 * the stored results in step. A change of the shapes goes through rebuildMeasurementEntries() and
 * changed() to the view, and through scheduleSave() to a queue whose runSave() creates, updates or
 * deletes the stored result. attach() sets up the painter and starts the first load, and ordinary
 * saves wait until a load has succeeded. Image size and view size arrive separately, and stored
 * shapes wait for both. Saves may outlive the state, so they share one separate record with it.
 */
#include "app/services/measurement/image_measurement_view_state.h"

#include <stdexcept>
#include <utility>

#include "app/services/measurement/agent_annotation_hit_test.h"
#include "app/services/measurement/image_measurement_zoom.h"
#include "app/services/measurement/measurement_annotation_converter.h"
#include "app/services/measurement/measurement_scale.h"
#include "app/services/measurement/measurement_scaling_helper.h"
#include "app/services/measurement/user_measurement_annotations.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/measurement_requests.h"
#include "canvas/src/controllers/painter_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/measurement_result.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

// What the saves of one state share with it. Its saves run on after the state, so they read and write only this
// record.
struct ImageMeasurementSaves {
  platform::ProviderContainer* container = nullptr;
  // Holds the page's id when a page was given, even if an image id came with it, and otherwise the
  // image id, which may be missing.
  MeasurementResultOwner owner;
  std::optional<double> scaleDenominator;
  // Decides between creating and updating in runSave(). A load or a creation sets it; a deletion
  // clears it, and so does a lookup that no longer finds the result while there are shapes to
  // save.
  std::optional<std::string> currentResultId;
  // True once a load has ended, even in failure, unless it was cancelled. It tells an emptied
  // canvas from one whose stored shapes have not been shown yet.
  bool historyLoaded = false;
  // True only after the stored results were really read, by a load or by the check in runSave().
  // Until then scheduleSave() puts nothing in the queue.
  bool loadSucceeded = false;
};

namespace {

using Results = std::vector<std::shared_ptr<ImageMeasurementResult>>;

constexpr double kWheelZoomFactor = 1.1;

// The owner's stored results: the page's listed ones unless forced or empty (then fetched again, the given list
// staying when no page comes), else the photo's list.
platform::Future<Results> fetchResults(platform::ProviderContainer* container, std::shared_ptr<const PDFPage> page,
                                       std::optional<std::string> imageId, bool forceRefresh) {
  if (page) {
    Results listed = page->imageMeasurementResults;
    if (!listed.empty() && !forceRefresh) co_return listed;
    platform::Future<PDFPage> fetching = measurement_requests::fetchPage(container, page->id.value_or(""));
    PDFPage fetched = co_await fetching;
    co_return fetched.imageMeasurementResults;
  }
  // With neither a page nor an image the answer is an empty list, which the caller treats as a
  // successful load.
  if (!imageId) co_return Results{};
  platform::Future<Results> listing = measurement_requests::listImageResults(container, *imageId);
  co_return co_await listing;
}

platform::Future<void> createResult(std::shared_ptr<ImageMeasurementSaves> saves, MeasurementSavePayload payload) {
  Json body = buildNewResultBody(payload, saves->scaleDenominator, saves->owner);
  platform::Future<ImageMeasurementResult> creating =
      measurement_requests::createResult(saves->container, std::move(body));
  const ImageMeasurementResult created = co_await creating;
  // Kept for the next save, which then updates this result; without it every save would create
  // another one.
  saves->currentResultId = created.id;
  logInfo("Measurements saved: id=" + created.id.value_or("") + ", annotations=" +
          std::to_string(payload.annotations.size()) + ", measurements=" + std::to_string(payload.measurements.size()));
}

// One save, after the one before it: creates, updates or deletes by what that one left. A failure is logged and
// passed on, so that the queue keeps the payload for the next change.
platform::Future<void> runSave(std::shared_ptr<ImageMeasurementSaves> saves, MeasurementSavePayload payload) {
  // The steps run in an inner coroutine so that one failureOf() below catches what any of them
  // throws. It takes the record and the payload as parameters and captures nothing, since the
  // closure is gone before the coroutine ends.
  platform::Future<void> attempt = [](std::shared_ptr<ImageMeasurementSaves> saves,
                                      MeasurementSavePayload payload) -> platform::Future<void> {
    platform::ProviderContainer* const container = saves->container;
    if (!saves->loadSucceeded) {
      // Only a save that a view handed over as it closed gets here: it creates only where nothing is saved yet, so
      // that no second result and no overwrite of shapes never shown comes of it.
      std::shared_ptr<PDFPage> page;
      if (saves->owner.pdfPageId) {
        page = std::make_shared<PDFPage>();
        page->id = *saves->owner.pdfPageId;
      }
      // The page made here carries nothing but its id, so the results have to come from the
      // backend.
      platform::Future<Results> listing = fetchResults(saves->container, page, saves->owner.imageId, true);
      if (latestBySource(co_await listing, "drawing_tool")) {
        throw std::runtime_error("the saved measurements were never loaded");
      }
      // Noted so that later saves with this record skip the check, which would otherwise find the
      // result this very save creates and refuse them.
      saves->loadSucceeded = true;
    }
    if (!saves->currentResultId) {
      // Nothing is stored and nothing is drawn, so no request is needed.
      if (payload.annotations.empty()) co_return;
      platform::Future<void> creating = createResult(saves, payload);
      co_await creating;
      co_return;
    }
    const std::string resultId = *saves->currentResultId;
    platform::Future<std::optional<ImageMeasurementResult>> fetching =
        measurement_requests::findResult(container, resultId);
    // The stored result may have been removed elsewhere, so it is looked up before it is touched.
    // If it is gone, an empty payload merely forgets the id, and a payload with shapes creates a
    // new result.
    const std::optional<ImageMeasurementResult> existing = co_await fetching;
    if (payload.annotations.empty()) {
      // Before a load has ended, an empty canvas may only mean that the stored shapes were not
      // shown yet, so nothing is deleted.
      if (!saves->historyLoaded) co_return;
      if (existing) {
        platform::Future<void> deleting =
            measurement_requests::deleteResult(container, existing->id.value_or(resultId));
        co_await deleting;
      }
      logInfo("Measurements deleted: id=" + resultId);
      saves->currentResultId.reset();
      co_return;
    }
    if (!existing) {
      // Forgotten before the creation starts: if that fails, the next attempt goes straight to
      // creating and does not look up the missing id again.
      saves->currentResultId.reset();
      platform::Future<void> creating = createResult(saves, payload);
      co_await creating;
      co_return;
    }
    Json body = buildResultUpdateBody(payload, saves->scaleDenominator);
    platform::Future<ImageMeasurementResult> updating =
        measurement_requests::updateResult(container, existing->id.value_or(resultId), std::move(body));
    co_await updating;
    logInfo("Measurements updated: id=" + resultId + ", annotations=" + std::to_string(payload.annotations.size()) +
            ", measurements=" + std::to_string(payload.measurements.size()));
  }(std::move(saves), std::move(payload));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A cancellation is passed on like a failure but is not logged as an error.
  if (!platform::isCancellation(failure)) logError("Error persisting measurements: " + describeException(failure).text);
  std::rethrow_exception(failure);
}

// The agent results' deletion runs on its own after Clear; a failure is reported once, as critical.
platform::Future<void> reportedAgentDeletion(platform::Future<void> deleting) {
  try {
    co_await deleting;
  } catch (const platform::CancelledError&) {
  } catch (...) {
    logCritical("Deleting the agent's measurement results failed: " + describeException(std::current_exception()).text);
  }
}

// True for a freeform of at least three points that is closed or whose metadata says "polygon". An
// open stroke of 50 points without that mark comes back as a plain drawable, and so does a closed
// one of two points. restoreResult() relies on the type test here for its static_cast.
bool restoresAsPolygon(const Annotation& annotation) {
  const auto* freeform = dynamic_cast<const FreeformAnnotation*>(&annotation);
  if (!freeform || freeform->points.size() < 3) return false;
  if (freeform->isClosed) return true;
  const Json* type = findValue(annotation.metadata, "type");
  return type && type->is_string() && type->get_ref<const std::string&>() == "polygon";
}

}  // namespace

ImageMeasurementViewState::ImageMeasurementViewState(ImageMeasurementViewParams params, std::function<void()> onChanged)
    : params_(std::move(params)),
      onChanged_(std::move(onChanged)),
      painter_([this] { changed(); }),
      // The overlay's own changes (the pointer, the drag) only redraw; its parameters come from changed().
      overlay_([this] {
        if (onChanged_) onChanged_();
      }),
      saves_(std::make_shared<ImageMeasurementSaves>()) {
  saves_->container = params_.container;
  saves_->scaleDenominator = params_.scaleDenominator;
  if (params_.pdfPage) {
    saves_->owner.pdfPageId = params_.pdfPage->id.value_or("");
  } else {
    saves_->owner.imageId = params_.imageId;
  }
  // The callback captures the shared record and not this, so a save that is still waiting when the
  // state is destroyed can run to its end.
  saveQueue_ = SaveQueue::create(
      [saves = saves_](std::string, MeasurementSavePayload payload) { return runSave(saves, std::move(payload)); },
      {.name = "measurements",
       .describe = [](const std::string& owner) { return "of " + owner; },
       .debounce = kSaveDelay});
}

// The prefix keeps the two kinds of owner apart: page 7 gives "page 7" and image 7 gives "image
// 7". put(), busy() and flush() must be given the same key, or a waiting save would be missed.
std::string ImageMeasurementViewState::ownerKey() const {
  return saves_->owner.pdfPageId ? "page " + *saves_->owner.pdfPageId : "image " + saves_->owner.imageId.value_or("");
}

ImageMeasurementViewState::~ImageMeasurementViewState() {
  // Cleared first, because the teardown below can still set off change callbacks, and the view
  // behind them may be going as well.
  onChanged_ = nullptr;
  // A change that waited for the load goes to the queue now, which checks what is stored before it creates anything.
  if (saveAfterLoad_) {
    // Has to come before disposePainter(), as the payload is read from the painter's shapes. No
    // payload comes when a size is still missing.
    if (std::optional<MeasurementSavePayload> payload = savePayload()) saveQueue_->put(ownerKey(), std::move(*payload));
  }
  (void)saveQueue_->flush();
  // Dropped before the scope is cancelled, so that a version change cannot start another load on a
  // state that is closing.
  versionListener_ = {};
  scope_.cancel();
  // Whoever still waits for the size hears that it did not come.
  for (const std::shared_ptr<SizeWaiter>& waiter : std::exchange(sizeWaiters_, {})) waiter->done.complete(false);
  overlay_.update({}, nullptr);
  painter_.disposePainter();
}

void ImageMeasurementViewState::attach() {
  // A second call would initialize the painter again and load the stored shapes twice.
  if (attached_) return;
  attached_ = true;
  painter_.initializePainter();
  // A zoom made before the painter had a controller was kept in transform_ alone, so it is handed
  // over here.
  painter_.painterController()->viewTransform.setValue(transform_);
  changed();
  // Without a container drawing still works, but nothing is loaded or saved.
  if (!params_.container) return;
  // The first load may use the results already listed on the page; a changed measurement version
  // means that list may be old, so the listener below forces a fetch.
  platform::spawn(scope_, loadHistoricalMeasurements(false));
  versionListener_ = params_.container->listen(measurementVersionProvider, [this](const int*, const int&) {
    platform::spawn(scope_, loadHistoricalMeasurements(true));
  });
}

platform::Future<void> ImageMeasurementViewState::resolveImageSize(std::function<platform::Future<Size2D>()> readSize,
                                                                   std::function<void(const std::string&)> onError) {
  // Copied into the coroutine's frame, so that it can be asked after the await even if the state
  // has been destroyed by then; self may be used only when it says no.
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementViewState* self = this;
  std::optional<std::string> failure;
  try {
    platform::Future<Size2D> reading = readSize();
    const Size2D size = co_await reading;
    if (gone.isCancelled()) co_return;
    self->setImageSize(size);
    co_return;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  if (gone.isCancelled()) co_return;
  logError("Failed to resolve image size: " + *failure);
  if (onError) onError("Failed to load image details: " + *failure);
}

// Answers at once when the size is known. Otherwise the future gives true when setImageSize()
// comes, and false when kImageSizeWait runs out or the state is destroyed first.
platform::Future<bool> ImageMeasurementViewState::waitForImageSize() {
  if (imageSize_) return platform::Future<bool>::ready(true);
  auto waiter = std::make_shared<SizeWaiter>();
  platform::Future<bool> done = waiter->done.future();
  // The waiter owns its timer, so a shared pointer captured in the timer's callback would make the
  // two keep each other alive. The raw pointer serves only to find the waiter in the list.
  SizeWaiter* raw = waiter.get();
  waiter->deadline = platform::Clock::current().timer(kImageSizeWait, [this, raw] {
    for (auto it = sizeWaiters_.begin(); it != sizeWaiters_.end(); ++it) {
      if (it->get() != raw) continue;
      // Holds the waiter past the erase, which drops the list's reference while the waiter's own
      // timer callback is still running.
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
  imageSize_ = size;
  // The list is emptied before the waiters are told, so a continuation that runs at once and waits
  // again joins a new list and not the one being walked.
  for (const std::shared_ptr<SizeWaiter>& waiter : std::exchange(sizeWaiters_, {})) waiter->done.complete(true);
  rebuildMeasurementEntries();
  // Either size can come last, so handleSizeChanged() holds the same step. The exchange empties
  // pendingRestore_ first, which keeps the shapes from being added twice.
  if (pendingRestore_ && viewSize_) {
    const std::shared_ptr<ImageMeasurementResult> result = std::exchange(pendingRestore_, nullptr);
    restoreResult(*result);
  }
}

std::optional<Rect2D> ImageMeasurementViewState::fittedImageRect() const {
  if (!imageSize_ || !viewSize_) return std::nullopt;
  return computeFittedImageRect(*imageSize_, *viewSize_);
}

void ImageMeasurementViewState::handleSizeChanged(Size2D size) {
  // Turns away NaN as well as zero and negative sizes, so that a collapsed layout does not become
  // the base the shapes are rescaled from.
  if (!(size.width > 0) || !(size.height > 0)) return;
  if (viewSize_ == size) return;
  // Must run before viewSize_ is overwritten, as it needs the old size and the new one. For the
  // first size there is nothing to convert from.
  if (viewSize_ && imageSize_) painter_.rescaleForViewSize(*imageSize_, *viewSize_, size);
  viewSize_ = size;
  rebuildMeasurementEntries();
  if (pendingRestore_ && imageSize_) {
    const std::shared_ptr<ImageMeasurementResult> result = std::exchange(pendingRestore_, nullptr);
    restoreResult(*result);
  }
}

double ImageMeasurementViewState::currentScale() const { return ImageMeasurementZoom::currentScale(transform_); }

void ImageMeasurementViewState::zoomIn() { setTransform(ImageMeasurementZoom::zoomIn(transform_, viewSize_)); }

void ImageMeasurementViewState::zoomOut() { setTransform(ImageMeasurementZoom::zoomOut(transform_, viewSize_)); }

void ImageMeasurementViewState::resetZoom() { setTransform(kIdentityMatrix4); }

void ImageMeasurementViewState::zoomWithWheel(Point2D focal, bool in) {
  // The two factors are reciprocals: a step in by 1.1 and a step out by 1 / 1.1 multiply to 1, so
  // equal steps both ways cancel out but for rounding.
  setTransform(ImageMeasurementZoom::zoomAbout(transform_, focal, in ? kWheelZoomFactor : 1 / kWheelZoomFactor));
}

void ImageMeasurementViewState::pan(double dx, double dy) {
  if (painter_.currentTool() != "move") return;
  setTransform(ImageMeasurementZoom::pan(transform_, dx, dy));
}

Point2D ImageMeasurementViewState::toCanvas(Point2D areaPoint) const {
  return ImageMeasurementZoom::toCanvas(transform_, areaPoint);
}

bool ImageMeasurementViewState::canvasTakesInput() const {
  const std::string& tool = painter_.currentTool();
  // These three tools are served by this class: select and polygon in tapDown(), move in pan().
  return tool != "select" && tool != "move" && tool != "polygon";
}

std::optional<ImageMeasurementTap> ImageMeasurementViewState::tapDown(Point2D canvasPoint) {
  if (painter_.currentTool() == "select") {
    const std::optional<LabelHitTarget> target = overlay_.hitTestMeasurements(canvasPoint);
    if (!target) return std::nullopt;
    const std::optional<std::size_t> index = entryForTarget(entries_, *target);
    if (!index) return std::nullopt;
    selectEntry(*index);
    return ImageMeasurementTap{*index};
  }
  // The end of a polygon is found by comparing the state before and after the tap. Only a change
  // from drawing to not drawing rebuilds and saves; a tap that leaves the polygon open saves
  // nothing.
  const bool wasDrawing = painter_.isDrawingPolygon();
  painter_.handleTapDown(canvasPoint);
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
  // Until attach() has set up a controller the shapes count as an empty list. The old entries are
  // passed in along with the shapes the new ones are made from.
  entries_ =
      tessarel::rebuildMeasurementEntries(controller ? controller->drawables() : kNone, painter_.polygonEdgeIndices(),
                                          painter_.completedPolygons(), entryScale(), entries_);
  // The selection is a plain index: with two entries left, a selected index of 2 is dropped while
  // 1 stays and then means whatever entry is second.
  if (selectedEntryIndex_ && *selectedEntryIndex_ >= entries_.size()) selectedEntryIndex_.reset();
  changed();
}

void ImageMeasurementViewState::renameEntry(std::size_t index, std::string name) {
  if (index >= entries_.size()) return;
  // The name lives in the entry until savePayload() files it under the entry's label.
  entries_[index].customName = std::move(name);
  changed();
  scheduleSave();
}

void ImageMeasurementViewState::deleteEntry(std::size_t index) {
  if (index >= entries_.size()) return;
  deleteMeasurementEntry(painter_, entries_[index]);
  // Entries behind the deleted one move up, so a kept index could point at a different shape.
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
  agentAnnotations_.clear();
  // The agent's results are stored apart from the user's own, so they need a deletion of their
  // own, which the scope started here carries while the canvas is already shown empty.
  if (!agentResultIds_.empty()) platform::spawn(scope_, reportedAgentDeletion(deleteAgentResults()));
  entries_.clear();
  selectedEntryIndex_.reset();
  changed();
  // With no shapes left the payload has no annotations, which runSave() takes as the order to
  // delete the stored result.
  scheduleSave();
}

void ImageMeasurementViewState::undoAndSave() {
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
  // The index is checked against the list again because the overlay is refreshed on each change,
  // whatever order the list and the selection were changed in.
  if (selectedEntryIndex_ && *selectedEntryIndex_ < entries_.size()) {
    const MeasurementEntry& selected = entries_[*selectedEntryIndex_];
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
  // imageSize_ can be read without a test here, as fittedImageRect() gives a value only when both
  // sizes are set.
  return ImageMeasurementDrawables{controller->drawables(), *imageSize_, *fitted};
}

std::optional<std::vector<std::shared_ptr<Annotation>>> ImageMeasurementViewState::getAnnotationsForChat() const {
  const PainterController* controller = painter_.painterController();
  if (!controller) return std::nullopt;
  return userMeasurementAnnotations(controller->drawables(), painter_.polygonEdgeIndices(),
                                    painter_.completedPolygons(), painter_.selectedColor(), imageSize_, viewSize_);
}

platform::Future<void> ImageMeasurementViewState::refresh() { return loadHistoricalMeasurements(true); }

const std::optional<std::string>& ImageMeasurementViewState::currentResultId() const { return saves_->currentResultId; }

bool ImageMeasurementViewState::historyLoaded() const { return saves_->historyLoaded; }

void ImageMeasurementViewState::scheduleSave() {
  if (!params_.container) return;
  if (!saves_->loadSucceeded) {
    // A failed load is retried before the first save, so that the save neither creates a second result nor
    // replaces shapes that were never shown.
    if (!saveAfterLoad_) {
      // Set before the load starts, so that ten strokes drawn meanwhile share one saveOnceLoaded()
      // and do not start ten.
      saveAfterLoad_ = true;
      platform::spawn(scope_, saveOnceLoaded());
    }
    return;
  }
  // The payload is a snapshot of the canvas as it is now. While there is none, for instance
  // because a size is missing, nothing is queued.
  if (std::optional<MeasurementSavePayload> payload = savePayload()) saveQueue_->put(ownerKey(), std::move(*payload));
}

bool ImageMeasurementViewState::savePending() const { return saveAfterLoad_ || saveQueue_->busy(ownerKey()); }

platform::Future<void> ImageMeasurementViewState::saveOnceLoaded() {
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementViewState* self = this;
  platform::Future<void> loading = loadHistoricalMeasurements(false);
  co_await loading;
  // Gone meanwhile: the destructor handed the canvas to the queue.
  if (gone.isCancelled()) co_return;
  // Cleared whether the load succeeded or not: after a failure the next change can then try the
  // load again.
  self->saveAfterLoad_ = false;
  if (!self->saves_->loadSucceeded) {
    logError("Error persisting measurements: the saved measurements could not be loaded");
    co_return;
  }
  // Reads the canvas anew, so the save holds everything drawn while the load ran.
  self->scheduleSave();
}

platform::Future<void> ImageMeasurementViewState::flushSave() {
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementViewState* self = this;
  // A change that waits for the load is not in the queue yet, so flushing alone would miss it. The
  // call joins a load under way and does not start a second one.
  if (saveAfterLoad_) {
    platform::Future<void> loading = loadHistoricalMeasurements(false);
    co_await loading;
    if (gone.isCancelled()) co_return;
  }
  platform::Future<void> saving = self->saveQueue_->flush(self->ownerKey());
  co_await saving;
}

std::optional<MeasurementSavePayload> ImageMeasurementViewState::savePayload() const {
  // No payload and a payload without annotations mean different things: the first saves nothing,
  // the second has the stored result deleted. With a size or the owner missing, the shapes cannot
  // be described, so the answer must be the first.
  if (!imageSize_ || !viewSize_ || (!params_.imageId && !params_.pdfPage)) return std::nullopt;
  const PainterController* controller = painter_.painterController();
  if (!controller) return std::nullopt;
  const std::vector<std::shared_ptr<Annotation>> annotations =
      userMeasurementAnnotations(controller->drawables(), painter_.polygonEdgeIndices(), painter_.completedPolygons(),
                                 painter_.selectedColor(), imageSize_, viewSize_)
          .value_or(std::vector<std::shared_ptr<Annotation>>{});
  // wallMillis() counts milliseconds and the date wants microseconds, hence the 1000: 1500 ms
  // become 1500000. Annotations and measurements share this one timestamp.
  const std::string timestamp =
      DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
  MeasurementNames customNames;
  for (const MeasurementEntry& entry : entries_) {
    if (entry.customName) customNames[entry.label] = *entry.customName;
  }
  return MeasurementSavePayload{
      .annotations = buildAnnotationsInput(annotations, timestamp),
      .measurements = buildMeasurementsInput(annotations, customNames, *imageSize_, timestamp, params_.paperFormat,
                                             params_.scaleDenominator, params_.unitSystem)};
}

platform::Future<void> ImageMeasurementViewState::loadHistoricalMeasurements(bool forceRefresh) {
  if (!params_.container) return platform::Future<void>::ready();
  // One load at a time; a forced one asked for meanwhile runs after it.
  if (loading_ && !loading_->isReady() && !forceRefresh) return *loading_;
  // runLoad() looks at loading_ as it starts, when it still holds the load before; the new future
  // takes its place only after the call has returned. That is how a forced load finds the one it
  // has to wait for.
  loading_ = runLoad(forceRefresh);
  return *loading_;
}

// Adds a stored result's shapes to the canvas and gives their entries the stored names. Returns
// false and changes nothing while a size is missing, so the caller can keep the result for later.
bool ImageMeasurementViewState::restoreResult(const ImageMeasurementResult& result) {
  const std::optional<Rect2D> fitted = fittedImageRect();
  if (!fitted) return false;
  DrawableList drawables;
  std::vector<MeasurementPainterMixin::RestoredPolygon> polygons;
  const double width = fitted->right - fitted->left;
  const double height = fitted->bottom - fitted->top;
  for (const std::shared_ptr<Annotation>& annotation : result.annotations) {
    if (!annotation) continue;
    // Converted one annotation at a time, so that a polygon's points can be paired with the
    // drawable made from the same annotation.
    const DrawableList converted = MeasurementScalingHelper::scaleDrawables(
        MeasurementAnnotationConverter::annotationsToDrawables({annotation}, *imageSize_), *imageSize_, *imageSize_,
        *viewSize_);
    if (converted.empty()) continue;
    drawables.insert(drawables.end(), converted.begin(), converted.end());
    if (!restoresAsPolygon(*annotation)) continue;
    std::vector<Point2D> points;
    for (const Point2D& point : static_cast<const FreeformAnnotation&>(*annotation).points) {
      // Stored points are fractions of the image and are mapped into its fitted rectangle. With a
      // rectangle from 100 to 500 across and from 50 to 350 down, the point (0.5, 0.5) becomes
      // (0.5 * 400 + 100, 0.5 * 300 + 50) = (300, 200).
      points.push_back({point.x * width + fitted->left, point.y * height + fitted->top});
    }
    polygons.push_back({std::move(points), converted.front()});
  }
  // Counted before the list is moved into the painter, since the log below still needs the number.
  const std::size_t added = drawables.size();
  painter_.addRestoredShapes(std::move(drawables), std::move(polygons));
  logInfo("Loaded " + std::to_string(added) + " drawables, " + std::to_string(painter_.completedPolygons().size()) +
          " polygons from result id=" + result.id.value_or(""));
  rebuildMeasurementEntries();
  std::vector<MeasurementResult> measurements;
  for (const auto& measurement : result.measurements) {
    if (measurement) measurements.push_back(*measurement);
  }
  // The names are put on entries, so the rebuild that makes entries for the new shapes has to come
  // first. The changed() after it shows the names, which the rebuild's own call could not.
  restoreCustomNames(entries_, measurements);
  changed();
  return true;
}

platform::Future<void> ImageMeasurementViewState::runLoad(bool forceRefresh) {
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementViewState* self = this;
  std::shared_ptr<ImageMeasurementSaves> saves = saves_;
  if (loading_ && !loading_->isReady()) {
    platform::Future<void> previous = *loading_;
    try {
      // An error of the earlier load was that load's own to report; this one only needs it to be
      // over.
      co_await previous;
    } catch (...) {
    }
    if (gone.isCancelled()) co_return;
  }
  // A forced reload over shapes not yet saved leaves the canvas alone.
  const bool mayRestore = !forceRefresh || !self->saveQueue_->busy(self->ownerKey());
  try {
    platform::Future<Results> fetching =
        fetchResults(self->params_.container, self->params_.pdfPage, self->params_.imageId, forceRefresh);
    const Results results = co_await fetching;
    if (gone.isCancelled()) co_return;
    if (const std::shared_ptr<ImageMeasurementResult> drawn = latestBySource(results, "drawing_tool");
        drawn && mayRestore) {
      if (drawn->annotations.empty()) {
        // There is nothing to draw, but the id is kept so that the first shape updates this result
        // and no second one is created.
        saves->currentResultId = drawn->id;
      } else {
        platform::Future<bool> sizing = self->waitForImageSize();
        const bool sized = co_await sizing;
        if (gone.isCancelled()) co_return;
        saves->currentResultId = drawn->id;
        // Only a reload clears the canvas, since the restored shapes are added to what is there.
        // On a first load, shapes drawn while it ran therefore stay beside the stored ones.
        if (forceRefresh && self->painter_.painterController()) {
          self->painter_.clearDrawables();
        }
        if (!sized || !self->restoreResult(*drawn)) {
          // Restored once the size comes; no save touches the result before, as none is made before the load.
          self->pendingRestore_ = drawn;
        }
      }
    }
    const Results agents = resultsBySourceNewestFirst(results, "ai_agent");
    if (!agents.empty()) {
      self->agentResultIds_.clear();
      // The ids of all agent results are kept, because Clear deletes every one of them, though
      // only the newest result's annotations are shown.
      for (const auto& result : agents) self->agentResultIds_.push_back(result->id.value_or(""));
      self->agentAnnotations_ = agents.front()->annotations;
      logInfo("Loaded " + std::to_string(self->agentAnnotations_.size()) +
              " agent annotations from result id=" + agents.front()->id.value_or(""));
      self->changed();
    }
    // Reached also when nothing was stored: an empty answer is a successful load and lets saving
    // begin.
    saves->loadSucceeded = true;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    if (gone.isCancelled()) co_return;
    logError("Error loading historical measurements: " + describeException(std::current_exception()).text);
  }
  // Set after a failure too, while loadSucceeded then stays as it was, so scheduleSave() still
  // loads again before a first save.
  saves->historyLoaded = true;
}

std::optional<std::size_t> ImageMeasurementViewState::hitTestAgentAnnotation(Point2D canvasPoint) const {
  return tessarel::hitTestAgentAnnotation(agentAnnotations_, imageSize_, viewSize_, canvasPoint);
}

void ImageMeasurementViewState::hoverAgentAnnotation(std::optional<Point2D> canvasPoint) {
  std::optional<std::size_t> hovered;
  if (canvasPoint) hovered = hitTestAgentAnnotation(*canvasPoint);
  // Pointer moves within the same annotation, or outside them all, end here without a redraw.
  if (hovered == hoveredAgentAnnotation_) return;
  hoveredAgentAnnotation_ = hovered;
  changed();
}

platform::Future<void> ImageMeasurementViewState::renameAgentAnnotation(std::size_t index, std::string label) {
  if (index >= agentAnnotations_.size() || !params_.container) co_return;
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementViewState* self = this;
  const std::shared_ptr<Annotation> annotation = agentAnnotations_[index];
  const std::string id = annotation->id.value_or("");
  platform::Future<void> updating =
      measurement_requests::updateAnnotation(params_.container, id, Json{{"label", label}});
  // The shown label changes only after the backend has taken the new one. A failure leaves here as
  // an exception for the caller, with the list untouched.
  co_await updating;
  // The rename makes a new object from the old one's JSON, so whoever still holds the old
  // annotation does not see it change.
  Json form = annotation->toJson();
  form["label"] = label;
  std::shared_ptr<Annotation> renamed = Annotation::fromJson(form);
  logInfo("Agent annotation renamed: id=" + id + ", label=" + label);
  if (gone.isCancelled()) co_return;
  // A reload meanwhile may have replaced the list; the rename goes to the annotation it was made for.
  for (std::shared_ptr<Annotation>& shown : self->agentAnnotations_) {
    if (shown == annotation) shown = renamed;
  }
  self->changed();
}

platform::Future<void> ImageMeasurementViewState::deleteAgentResults() {
  // The ids are taken out at once, so a second Clear during the deletion finds none and does not
  // ask for the same results again.
  const std::vector<std::string> ids = std::exchange(agentResultIds_, {});
  if (ids.empty() || !params_.container) co_return;
  // Copied so that the loop does not read the state's members after an await, when the state may
  // be gone.
  platform::ProviderContainer* const container = params_.container;
  for (const std::string& id : ids) {
    platform::Future<std::optional<ImageMeasurementResult>> fetching = measurement_requests::findResult(container, id);
    const std::optional<ImageMeasurementResult> result = co_await fetching;
    // A result that is no longer found counts as deleted, and the loop goes on to the next id.
    if (result) {
      platform::Future<void> deleting = measurement_requests::deleteResult(container, result->id.value_or(id));
      co_await deleting;
    }
    logInfo("Agent measurement result deleted: id=" + id);
  }
}

std::string ImageMeasurementViewState::initialAIScaleReference() const {
  if (!params_.scaleDenominator || !params_.paperFormat) return {};
  // The denominator is rounded to a whole number: 99.6 on "A3" gives "1:100 A3".
  return "1:" + std::to_string(static_cast<std::int64_t>(std::llround(*params_.scaleDenominator))) + " " +
         *params_.paperFormat;
}

platform::Future<bool> ImageMeasurementViewState::triggerAIMeasurement(std::string scaleReference,
                                                                       std::string userPrompt) {
  // The analysis is asked for by image id, so a state that has only a page answers false without a
  // request.
  if (!params_.imageId || !params_.container) co_return false;
  const platform::CancellationToken gone = scope_.token();
  const std::string imageId = *params_.imageId;
  const auto given = [](const std::string& text) -> std::optional<std::string> {
    std::string trimmed(trimText(text));
    // Text of nothing but blanks is passed on as not given, so the request does not carry an empty
    // reference or prompt.
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
  };
  try {
    platform::Future<void> starting = measurement_requests::triggerMeasurementAnalysis(
        params_.container, imageId, given(scaleReference), given(userPrompt));
    co_await starting;
  } catch (const platform::CancelledError&) {
    // A cancellation goes on to the caller as such, while other failures are logged and become
    // false.
    throw;
  } catch (...) {
    if (gone.isCancelled()) co_return false;
    logError("Failed to trigger AI measurement: " + describeException(std::current_exception()).text);
    co_return false;
  }
  if (gone.isCancelled()) co_return false;
  logInfo("AI measurement triggered for image " + imageId);
  co_return true;
}

platform::Future<std::optional<std::vector<PageAnnotationEntry>>> ImageMeasurementViewState::annotationsForLinks() {
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementViewState* self = this;
  if (!params_.container) co_return std::nullopt;
  // Saved first, so that the list read back from the backend holds the latest shapes as well. This
  // stands outside the try, so an exception from the flush reaches the caller.
  platform::Future<void> flushing = flushSave();
  co_await flushing;
  if (gone.isCancelled()) co_return std::nullopt;
  try {
    // Forced, as the results listed on the page may be older than the save just made. An empty
    // list then means that nothing is stored, while nullopt means that no list could be had.
    platform::Future<Results> fetching =
        fetchResults(self->params_.container, self->params_.pdfPage, self->params_.imageId, true);
    const Results results = co_await fetching;
    if (gone.isCancelled()) co_return std::nullopt;
    co_return pageAnnotationEntries(results);
  } catch (const platform::CancelledError&) {
    co_return std::nullopt;
  } catch (...) {
    logError("Failed to load measurement results for linking: " + describeException(std::current_exception()).text);
  }
  co_return std::nullopt;
}

void ImageMeasurementViewState::setTransform(const Matrix4& transform) {
  // An unchanged transform, such as a reset at identity, causes no redraw.
  if (transform == transform_) return;
  transform_ = transform;
  // Before attach() there is no controller; transform_ keeps the value until then.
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
  // Called on nested calls as well: updatingOverlay_ holds back the overlay's update, not the
  // notice to the view.
  if (onChanged_) onChanged_();
}

}  // namespace tessarel
