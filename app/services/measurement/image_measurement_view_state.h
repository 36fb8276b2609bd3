#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/services/measurement/annotation_links.h"
#include "app/services/measurement/measurement_entry.h"
#include "app/services/measurement/measurement_overlay_state.h"
#include "app/services/measurement/measurement_painter_mixin.h"
#include "app/services/measurement/measurement_result_body.h"
#include "canvas/src/controllers/drawables/drawable.h"
#include "canvas/src/controllers/helpers/matrix4.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/save_queue.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

class ImageMeasurementResult;
class PDFPage;
struct ImageMeasurementSaves;

// What the image measurement view was created with, apart from the pixels.
struct ImageMeasurementViewParams {
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  std::optional<std::string> unitSystem;
  // The toolbar offers "Links" only with an assessment, and "Measure with AI" only for a photo.
  bool hasAssessment = false;
  bool hasImage = false;
  // Where the results are loaded from and saved to: the drawing page when given, else the photo. Without a
  // container nothing is loaded or saved; the container must outlive the state and the saves it flushes on close.
  std::optional<std::string> imageId;
  std::shared_ptr<const PDFPage> pdfPage;
  platform::ProviderContainer* container = nullptr;
};

// The canvas's drawables as the controller holds them (polygon edge lines included), the image's pixel size and
// the image's fitted rectangle in the area.
using ImageMeasurementDrawables = std::tuple<DrawableList, Size2D, Rect2D>;

// What a tap with the select tool found: the measurement whose menu opens.
struct ImageMeasurementTap {
  std::size_t entryIndex = 0;
};

// The state of the image measurement view over one image or page, apart from its widgets: the measuring tools, the
// sizes, the entries and their selection, the zoom and pan of the image area, and what the view's creators read.
// A new image or page gets a new state, so nothing of one image is shown over or saved for another.
//
// `onChanged` is the view's redraw: called after every change the toolbar, the overlay, the entries or the image
// area show. Main loop only; what the state started (the size resolution and its wait) ends with it.
class ImageMeasurementViewState {
 public:
  static constexpr platform::Clock::Duration kImageSizeWait = std::chrono::seconds(10);

  ImageMeasurementViewState(ImageMeasurementViewParams params, std::function<void()> onChanged);
  ImageMeasurementViewState(const ImageMeasurementViewState&) = delete;
  ImageMeasurementViewState& operator=(const ImageMeasurementViewState&) = delete;
  ~ImageMeasurementViewState();

  // Creates the painter controller, once.
  void attach();

  [[nodiscard]] const ImageMeasurementViewParams& params() const { return params_; }
  [[nodiscard]] MeasurementPainterMixin& painter() { return painter_; }
  [[nodiscard]] const MeasurementPainterMixin& painter() const { return painter_; }
  [[nodiscard]] MeasurementOverlayState& overlay() { return overlay_; }

  // Reads the image's pixel size through `readSize` (the bytes loaded and decoded off the loop). A failure logs
  // "Failed to resolve image size: <error>" and calls `onError` with "Failed to load image details: <error>" unless
  // the state went meanwhile; the size stays unknown. No retry.
  [[nodiscard]] platform::Future<void> resolveImageSize(std::function<platform::Future<Size2D>()> readSize,
                                                        std::function<void(const std::string&)> onError);
  // True as soon as the image size is known, false when it is not within kImageSizeWait of the Clock.
  [[nodiscard]] platform::Future<bool> waitForImageSize();
  void setImageSize(Size2D size);
  [[nodiscard]] const std::optional<Size2D>& imageSize() const { return imageSize_; }
  [[nodiscard]] const std::optional<Size2D>& viewSize() const { return viewSize_; }
  // The image "contain"-fitted in the area; none before both sizes are known.
  [[nodiscard]] std::optional<Rect2D> fittedImageRect() const;

  // The image area's new size: with both sizes known and another size, the shapes and polygons move with the
  // image, without undo steps; the size is stored in every case. A size without width or height is ignored.
  void handleSizeChanged(Size2D size);

  // The area's transform from the canvas's coordinates, which the canvas also draws and reads its input under.
  [[nodiscard]] const Matrix4& transform() const { return transform_; }
  [[nodiscard]] double currentScale() const;
  void zoomIn();
  void zoomOut();
  void resetZoom();
  // A scroll of the wheel at `focal` (area coordinates): up zooms in, down out.
  void zoomWithWheel(Point2D focal, bool in);
  // Pans only with the move tool.
  void pan(double dx, double dy);
  // Where a point of the area lies on the canvas.
  [[nodiscard]] Point2D toCanvas(Point2D areaPoint) const;
  // The canvas takes no pointer input while the tool is "select", "move" or "polygon".
  [[nodiscard]] bool canvasTakesInput() const;

  // A tap in canvas coordinates. With "select", a hit label selects its measurement and gives the menu to open;
  // with the other tools the tap goes to the painter (the polygon tool), and a closed polygon rebuilds the entries.
  [[nodiscard]] std::optional<ImageMeasurementTap> tapDown(Point2D canvasPoint);

  [[nodiscard]] const std::vector<MeasurementEntry>& entries() const { return entries_; }
  [[nodiscard]] const std::optional<std::size_t>& selectedEntryIndex() const { return selectedEntryIndex_; }
  void selectEntry(std::size_t index);
  void rebuildMeasurementEntries();
  // Indices outside the list do nothing.
  void renameEntry(std::size_t index, std::string name);
  void deleteEntry(std::size_t index);

  // The canvas reported a drawable created or deleted.
  void drawableCreated();
  void drawableDeleted();

  void clearAnnotations();
  void undoAndSave();
  void redoAndSave();

  [[nodiscard]] bool showLabels() const { return showLabels_; }
  void setShowLabels(bool show);

  // What the overlay shows, set on every redraw.
  [[nodiscard]] MeasurementOverlayParams overlayParams() const;
  // Pushes overlayParams and the controller to the overlay.
  void updateOverlay();

  // None before both sizes are known.
  [[nodiscard]] std::optional<ImageMeasurementDrawables> getCurrentDrawables() const;
  // The user's measurements normalised to the image, as a save stores them; none before both sizes are known or
  // when nothing is drawn.
  [[nodiscard]] std::optional<std::vector<std::shared_ptr<Annotation>>> getAnnotationsForChat() const;
  // Reloads the saved results; completes when the load has ended.
  [[nodiscard]] platform::Future<void> refresh();

  // Saving. Every change of the user's shapes puts the canvas into a save queue of the application's SaveScope, saved
  // kSaveDelay after the last change: a new result while there is none, an update of the current one, or its
  // deletion once the canvas is empty and a load has ended. Nothing is created or changed before a load has
  // succeeded: a change retries the load first and is saved once it succeeded. Saves run one after another, each
  // choosing by what the one before left. What is pending when the state goes is sent at once and runs on without it
  // (a change still waiting for the load goes as a save that creates only where nothing is stored). Failures log
  // "Error persisting measurements: ..." and show nothing; the next change saves again.
  static constexpr platform::Clock::Duration kSaveDelay = std::chrono::seconds(1);
  void scheduleSave();
  [[nodiscard]] bool savePending() const;
  // Sends the pending save now, if any, and completes when every save has ended.
  [[nodiscard]] platform::Future<void> flushSave();
  [[nodiscard]] const std::optional<std::string>& currentResultId() const;
  [[nodiscard]] bool historyLoaded() const;

  // Loading. The page's listed results unless forced or empty, else the page fetched again; the photo's list
  // otherwise. The newest drawing result goes onto the canvas (once the image size is known, also when it comes
  // only later), the newest agent result to the agent layer. A forced reload while a save is pending or running
  // refreshes the agent layer alone. Completes when the load has ended; a failure logs "Error loading historical
  // measurements: ...". Every change of the container's measurementVersionProvider reloads with forceRefresh.
  [[nodiscard]] platform::Future<void> loadHistoricalMeasurements(bool forceRefresh);
  [[nodiscard]] const std::vector<std::shared_ptr<Annotation>>& agentAnnotations() const { return agentAnnotations_; }
  [[nodiscard]] const std::vector<std::string>& agentResultIds() const { return agentResultIds_; }

  // The agent layer. The index under the pointer (canvas coordinates), or none when it left the area; it shows
  // that annotation's label even while labels are off.
  [[nodiscard]] std::optional<std::size_t> hitTestAgentAnnotation(Point2D canvasPoint) const;
  void hoverAgentAnnotation(std::optional<Point2D> canvasPoint);
  [[nodiscard]] const std::optional<std::size_t>& hoveredAgentAnnotation() const { return hoveredAgentAnnotation_; }
  // Sends the new label (also when unchanged) and then shows it in the layer. Indices outside the list do nothing.
  // Fails as the request fails, the layer unchanged.
  [[nodiscard]] platform::Future<void> renameAgentAnnotation(std::size_t index, std::string label);
  // Deletes every agent result found, one after another; their ids are dropped before the first request, so the
  // ones after a failure come back with the next load. Fails with the first failure.
  [[nodiscard]] platform::Future<void> deleteAgentResults();

  // Measure with AI. The scale field's first text: "1:" + the rounded denominator + " " + the paper format, or
  // empty without either.
  [[nodiscard]] std::string initialAIScaleReference() const;
  // Asks the backend to measure the photo; texts empty after trimming are left out. True when it started, false
  // (logged "Failed to trigger AI measurement: ...") when it did not; nothing without a photo.
  [[nodiscard]] platform::Future<bool> triggerAIMeasurement(std::string scaleReference, std::string userPrompt);

  // The Links action's list: a pending save is sent first and awaited, then the saved results are fetched again
  // (the page, else the photo's list) and give the newest agent result's annotations, then the newest drawing
  // result's. None when the results could not be fetched (logged "Failed to load measurement results for linking:
  // ...") or the state went meanwhile.
  [[nodiscard]] platform::Future<std::optional<std::vector<PageAnnotationEntry>>> annotationsForLinks();

 private:
  [[nodiscard]] MeasurementEntryScale entryScale() const;
  [[nodiscard]] platform::Future<void> runLoad(bool forceRefresh);
  [[nodiscard]] platform::Future<void> saveOnceLoaded();
  [[nodiscard]] std::optional<MeasurementSavePayload> savePayload() const;
  // The queue's key of the image or page.
  [[nodiscard]] std::string ownerKey() const;
  // Puts the result's shapes on the canvas, over what it holds; false when the sizes are not known.
  bool restoreResult(const ImageMeasurementResult& result);
  void setTransform(const Matrix4& transform);
  void changed();

  ImageMeasurementViewParams params_;
  std::function<void()> onChanged_;
  MeasurementPainterMixin painter_;
  MeasurementOverlayState overlay_;
  std::optional<Size2D> imageSize_;
  std::optional<Size2D> viewSize_;
  Matrix4 transform_ = kIdentityMatrix4;
  std::vector<MeasurementEntry> entries_;
  std::optional<std::size_t> selectedEntryIndex_;
  bool showLabels_ = true;
  bool attached_ = false;
  bool updatingOverlay_ = false;

  using SaveQueue = platform::SaveQueue<std::string, MeasurementSavePayload>;
  // Shared with the saves, which outlive the state.
  std::shared_ptr<ImageMeasurementSaves> saves_;
  std::shared_ptr<SaveQueue> saveQueue_;
  // A change came before a load succeeded: it is saved once one has.
  bool saveAfterLoad_ = false;
  std::optional<platform::Future<void>> loading_;
  // The newest drawing result whose restore waits for the image size.
  std::shared_ptr<ImageMeasurementResult> pendingRestore_;
  std::vector<std::shared_ptr<Annotation>> agentAnnotations_;
  std::vector<std::string> agentResultIds_;
  std::optional<std::size_t> hoveredAgentAnnotation_;
  platform::ProviderSubscription versionListener_;

  struct SizeWaiter {
    platform::Completer<bool> done;
    platform::Timer deadline;
  };
  std::vector<std::shared_ptr<SizeWaiter>> sizeWaiters_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
