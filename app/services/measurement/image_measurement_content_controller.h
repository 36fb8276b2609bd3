#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/measurement/page_scale_saves.h"
#include "app/services/providers/measurement_requests.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

class AssessmentFile;
class PDFPage;

// What the image measurement content shows, in the order it decides it.
enum class ImageMeasurementContentPhase {
  // "Loading image..."
  loadingImage,
  // The error view with errorMessage().
  failed,
  // "Preparing...": the image is there, its page record not yet.
  preparing,
  // The canvas, under the scale bar while no scale is set.
  ready,
};

// Measuring an image of a tender as page 0 of its file: loads the image's bytes and its saved scale together, then
// makes sure the backend holds the page-0 record (creating it on a 404), and saves a scale the user sets. The
// lookups and the scale PUT are made once each, within 15 s; any 2xx counts as done. One per file id in the provider
// container (imageMeasurementContentControllerProvider), so a content built again finds the image loaded, its record
// made and the scale dialog's question asked once. Main loop only. When no view binds it any more it goes and drops
// every lookup under way: nothing is set, logged or reported after that; a scale it saved still reaches the backend,
// and an open scale dialog keeps it until it is answered.
class ImageMeasurementContentController final : public platform::ControllerNotifier {
 public:
  static constexpr std::chrono::milliseconds kCallTimeout = std::chrono::seconds(15);
  static constexpr const char* kPrepareFailed = "Failed to prepare image for measurement";

  explicit ImageMeasurementContentController(std::string fileId);

  // The file to measure in the assessment: the first call loads it; a view bound again later changes nothing.
  void open(std::string assessmentId, std::shared_ptr<AssessmentFile> file);
  // Loads everything; "Retry" calls it again, which drops a load still under way. The error view stays until the
  // image has loaded again.
  void initialize();
  // The user's new scale: shown at once and saved by the application's saves, which go on after the controller; a
  // failed save is only logged.
  void applyScale(double denominator, std::string paperFormat);
  // The answer of the scale dialog a view opened: applied once it comes, whichever view is shown then.
  void awaitScale(platform::Future<std::optional<ScaleChoice>> answer);

  [[nodiscard]] ImageMeasurementContentPhase phase() const;
  // From initialize() until its load has ended.
  [[nodiscard]] bool running() const { return running_; }
  // A load ended with the page record and no scale: a view asks for one, once.
  [[nodiscard]] bool scaleWanted() const { return scaleWanted_; }
  // A scale dialog is open; no view opens another.
  [[nodiscard]] bool askingScale() const { return askingScale_; }
  [[nodiscard]] const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  [[nodiscard]] const std::shared_ptr<const S3Object::Bytes>& imageBytes() const { return imageBytes_; }
  [[nodiscard]] const std::shared_ptr<const PDFPage>& pageRecord() const { return pageRecord_; }
  [[nodiscard]] const std::optional<double>& scaleDenominator() const { return scaleDenominator_; }
  [[nodiscard]] const std::optional<std::string>& paperFormat() const { return paperFormat_; }
  [[nodiscard]] bool hasScale() const { return scaleDenominator_.has_value(); }
  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  [[nodiscard]] const std::shared_ptr<AssessmentFile>& file() const { return file_; }

 private:
  [[nodiscard]] static platform::Future<void> run(platform::CancellationToken token,
                                                  ImageMeasurementContentController* self);
  [[nodiscard]] static platform::Future<void> loadImage(platform::CancellationToken token,
                                                        ImageMeasurementContentController* self);
  [[nodiscard]] static platform::Future<void> loadSavedScale(platform::CancellationToken token,
                                                             ImageMeasurementContentController* self);
  [[nodiscard]] static platform::Future<void> ensurePageRecord(platform::CancellationToken token,
                                                               ImageMeasurementContentController* self);
  [[nodiscard]] static platform::Future<void> applyAnswer(platform::CancellationToken token,
                                                          ImageMeasurementContentController* self,
                                                          platform::Future<std::optional<ScaleChoice>> answer);

  std::string fileId_;
  std::string assessmentId_;
  std::shared_ptr<AssessmentFile> file_;
  bool opened_ = false;

  bool loading_ = true;
  bool running_ = false;
  bool scaleWanted_ = false;
  bool askingScale_ = false;
  std::optional<std::string> errorMessage_;
  std::shared_ptr<const S3Object::Bytes> imageBytes_;
  std::shared_ptr<const PDFPage> pageRecord_;
  std::optional<double> scaleDenominator_;
  std::optional<std::string> paperFormat_;

  std::unique_ptr<platform::CancellationScope> runScope_;
};

// "imageMeasurementContentControllerProvider(<file id>)", disposed when no content binds it and no dialog of it is
// open.
extern const platform::NotifierProviderFamily<ImageMeasurementContentController, std::string>
    imageMeasurementContentControllerProvider;

}  // namespace tessarel
