#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/measurement_requests.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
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
// lookups and the scale PUT are made once each, within 15 s; any 2xx counts as done. Main loop only. Destroying
// the controller drops every lookup under way: nothing is set, logged or reported after that; a scale it saved still
// reaches the backend.
class ImageMeasurementContentController {
 public:
  static constexpr std::chrono::milliseconds kCallTimeout = std::chrono::seconds(15);
  static constexpr const char* kPrepareFailed = "Failed to prepare image for measurement";

  // `container` gives the signed-in client and outlives the controller and its saves. `changed` is called after each
  // change so that the view rebuilds; `scaleWanted` once a load has ended with the page record and no scale, so that
  // the view asks for one. Neither may destroy the controller.
  ImageMeasurementContentController(std::string assessmentId, std::shared_ptr<AssessmentFile> file,
                                    platform::ProviderContainer* container, std::function<void()> changed,
                                    std::function<void()> scaleWanted);
  ~ImageMeasurementContentController();
  ImageMeasurementContentController(const ImageMeasurementContentController&) = delete;
  ImageMeasurementContentController& operator=(const ImageMeasurementContentController&) = delete;

  // Loads everything; "Retry" calls it again, which drops a load still under way. The error view stays until the
  // image has loaded again.
  void initialize();
  // The user's new scale: shown at once and saved by the application's saves, which go on after the controller; a
  // failed save is only logged.
  void applyScale(double denominator, std::string paperFormat);

  [[nodiscard]] ImageMeasurementContentPhase phase() const;
  // From initialize() until its load has ended.
  [[nodiscard]] bool running() const { return running_; }
  [[nodiscard]] const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  [[nodiscard]] const std::shared_ptr<const S3Object::Bytes>& imageBytes() const { return imageBytes_; }
  [[nodiscard]] const std::shared_ptr<const PDFPage>& pageRecord() const { return pageRecord_; }
  [[nodiscard]] const std::optional<double>& scaleDenominator() const { return scaleDenominator_; }
  [[nodiscard]] const std::optional<std::string>& paperFormat() const { return paperFormat_; }
  [[nodiscard]] bool hasScale() const { return scaleDenominator_.has_value(); }
  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  [[nodiscard]] const std::shared_ptr<AssessmentFile>& file() const { return file_; }

 private:
  [[nodiscard]] std::string fileId() const;
  [[nodiscard]] static platform::Future<void> run(platform::CancellationToken token,
                                                  ImageMeasurementContentController* self);
  [[nodiscard]] static platform::Future<void> loadImage(platform::CancellationToken token,
                                                        ImageMeasurementContentController* self);
  [[nodiscard]] static platform::Future<void> loadSavedScale(platform::CancellationToken token,
                                                             ImageMeasurementContentController* self);
  [[nodiscard]] static platform::Future<void> ensurePageRecord(platform::CancellationToken token,
                                                               ImageMeasurementContentController* self);

  std::string assessmentId_;
  std::shared_ptr<AssessmentFile> file_;
  platform::ProviderContainer* container_;
  std::function<void()> changed_;
  std::function<void()> scaleWanted_;

  bool loading_ = true;
  bool running_ = false;
  std::optional<std::string> errorMessage_;
  std::shared_ptr<const S3Object::Bytes> imageBytes_;
  std::shared_ptr<const PDFPage> pageRecord_;
  std::optional<double> scaleDenominator_;
  std::optional<std::string> paperFormat_;

  platform::CancellationScope scope_;
  std::unique_ptr<platform::CancellationScope> runScope_;
};

}  // namespace tessarel
