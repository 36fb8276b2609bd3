/*
 * Loads an image's bytes, its saved scale and its page-0 record, and keeps the state a view reads
 * through phase(). open() leads to initialize(), which starts run() under a fresh cancellation
 * scope; run() has loadImage() and loadSavedScale() work side by side, waits for both and then
 * calls ensurePageRecord(). The coroutines are static and take a token beside self, because self
 * may be gone after an await: the token is tested before self is touched again. A scale comes from
 * the lookup or from applyScale(), which a dialog's answer reaches through awaitScale().
 */
#include "app/services/measurement/image_measurement_content_controller.h"

#include <utility>

#include "app/services/measurement/image_measurement_content_rules.h"
#include "app/services/measurement/page_scale_saves.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/storage/s3_object_loader.h"

namespace tessarel {

namespace {

// The lookups and the save are asked once: a failure shows (or is logged) rather than being repeated.
constexpr RetryConfig kOnce{.maxAttempts = 1};

}  // namespace

const platform::NotifierProviderFamily<ImageMeasurementContentController, std::string>
    imageMeasurementContentControllerProvider("imageMeasurementContentControllerProvider");

ImageMeasurementContentController::ImageMeasurementContentController(std::string fileId) : fileId_(std::move(fileId)) {}

void ImageMeasurementContentController::open(std::string assessmentId, std::shared_ptr<AssessmentFile> file) {
  // The flag is set in the same step that tests it, so a second call returns before it can replace
  // the id or the file of a load under way.
  if (std::exchange(opened_, true)) return;
  assessmentId_ = std::move(assessmentId);
  file_ = std::move(file);
  initialize();
}

void ImageMeasurementContentController::initialize() {
  // The old run's coroutines hold the old scope's token, so cancelling before the scope is
  // replaced stops them at their next check, and a late reply cannot overwrite the new run's
  // state. loading_ and errorMessage_ are not reset here: after a failure phase() goes on
  // answering failed until loadImage() succeeds.
  if (runScope_) runScope_->cancel();
  runScope_ = std::make_unique<platform::CancellationScope>(std::initializer_list{scope().token()});
  running_ = true;
  changed();
  platform::spawn(*runScope_, run(runScope_->token(), this));
}

void ImageMeasurementContentController::awaitScale(platform::Future<std::optional<ScaleChoice>> answer) {
  if (askingScale_) return;
  askingScale_ = true;
  scaleWanted_ = false;
  changed();
  // Bound to the controller's own token and not to runScope_, so a Retry while the dialog is open
  // does not lose the answer.
  spawnHeld(applyAnswer(scope().token(), this, std::move(answer)));
}

platform::Future<void> ImageMeasurementContentController::applyAnswer(
    platform::CancellationToken token, ImageMeasurementContentController* self,
    platform::Future<std::optional<ScaleChoice>> answer) {
  const std::exception_ptr failure = co_await platform::failureOf(answer, platform::Cancellation::returned);
  if (token.isCancelled()) co_return;
  self->askingScale_ = false;
  // A dialog that failed counts as one closed without a choice; get() is called only when no
  // failure was found.
  const std::optional<ScaleChoice> chosen = failure ? std::nullopt : answer.get();
  if (chosen) {
    self->applyScale(chosen->denominator, chosen->paperFormat);
  } else {
    self->changed();
  }
}

void ImageMeasurementContentController::applyScale(double denominator, std::string paperFormat) {
  scaleDenominator_ = denominator;
  paperFormat_ = paperFormat;
  scaleWanted_ = false;
  changed();
  const std::string text = ImageMeasurementContentRules::scaleText(denominator, paperFormat);
  savePageScale(
      {.container = &container(),
       .url = measurement_requests::pageScaleUrl(assessmentId_, fileId_, ImageMeasurementContentRules::kPageNumber),
       .operation = "saveImageScale",
       .body = ImageMeasurementContentRules::scaleBody(denominator, paperFormat),
       .retry = kOnce,
       .timeout = kCallTimeout,
       .savedLog = "Saved image scale " + text,
       .failedLog = "Save image scale failed: "});
}

ImageMeasurementContentPhase ImageMeasurementContentController::phase() const {
  // The order matters: a failed ensurePageRecord() leaves a message and no record, which must show
  // as failed and not as preparing. loading_ starts true and stays false once a load has ended, so
  // a Retry does not come back to loadingImage.
  if (loading_) return ImageMeasurementContentPhase::loadingImage;
  if (errorMessage_ || !imageBytes_) return ImageMeasurementContentPhase::failed;
  if (!pageRecord_) return ImageMeasurementContentPhase::preparing;
  return ImageMeasurementContentPhase::ready;
}

platform::Future<void> ImageMeasurementContentController::run(platform::CancellationToken token,
                                                              ImageMeasurementContentController* self) {
  // Both futures are taken before the first await, so the two requests overlap. The page record is
  // ensured even when the image failed; if that fails too, its message replaces the image's.
  platform::Future<void> image = loadImage(token, self);
  platform::Future<void> scale = loadSavedScale(token, self);
  co_await image;
  co_await scale;
  if (token.isCancelled()) co_return;
  platform::Future<void> ensuring = ensurePageRecord(token, self);
  co_await ensuring;
  if (token.isCancelled()) co_return;
  self->running_ = false;
  // A scale set before a Retry is kept, as initialize() does not reset it, so the user is not
  // asked again.
  self->scaleWanted_ = self->phase() == ImageMeasurementContentPhase::ready && !self->hasScale();
  self->changed();
}

platform::Future<void> ImageMeasurementContentController::loadImage(platform::CancellationToken token,
                                                                    ImageMeasurementContentController* self) {
  std::shared_ptr<S3Object> object = self->file_ ? self->file_->file : nullptr;
  if (!object) {
    self->errorMessage_ = "No image file attached";
    self->loading_ = false;
    self->changed();
    co_return;
  }
  const std::string fileId = self->fileId_;
  logInfo("Loading image for measurement: " + object->key);
  platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(object);
  const std::exception_ptr error = co_await platform::failureOf(loading, platform::Cancellation::returned);
  // A cancelled run leaves loading_ and the message as they are, for a run that may have replaced
  // it to settle.
  if (token.isCancelled() || platform::isCancellation(error)) co_return;
  if (error) {
    logError("Error loading image for measurement: " + describeException(error).text,
             {{"fileId", fileId}, {"stackTrace", ""}});
    self->errorMessage_ = "Failed to load image";
  } else {
    self->imageBytes_ = loading.get();
    // Clearing the earlier run's message is what lets phase() leave failed after a Retry.
    self->errorMessage_.reset();
  }
  self->loading_ = false;
  self->changed();
}

platform::Future<void> ImageMeasurementContentController::loadSavedScale(platform::CancellationToken token,
                                                                         ImageMeasurementContentController* self) {
  std::optional<SavedImageScale> saved;
  try {
    platform::Future<std::optional<Json>> asking = measurement_requests::readPageReply(
        &self->container(), self->assessmentId_, self->fileId_, ImageMeasurementContentRules::kPageNumber,
        "loadImageScale", kOnce, kCallTimeout, token);
    const std::optional<Json> body = co_await asking;
    if (token.isCancelled()) co_return;
    if (body) saved = ImageMeasurementContentRules::savedScaleOf(*body);
  } catch (...) {
    // No saved scale: the user is asked for one.
    co_return;
  }
  if (!saved || token.isCancelled()) co_return;
  logInfo("Loaded saved image scale " +
          ImageMeasurementContentRules::scaleText(saved->denominator, saved->paperFormat));
  self->scaleDenominator_ = saved->denominator;
  self->paperFormat_ = std::move(saved->paperFormat);
  self->changed();
}

platform::Future<void> ImageMeasurementContentController::ensurePageRecord(platform::CancellationToken token,
                                                                           ImageMeasurementContentController* self) {
  const std::string fileId = self->fileId_;
  // Null when the owner went meanwhile.
  platform::Future<std::shared_ptr<const PDFPage>> ensuring =
      [](platform::ProviderContainer* container, std::string assessmentId, std::string fileId,
         platform::CancellationToken token) -> platform::Future<std::shared_ptr<const PDFPage>> {
    // The lambda captures nothing and gets what it uses as parameters: a coroutine copies its
    // parameters into its own frame, while captures would stay in the temporary closure, which
    // ends with the statement that calls it.
    platform::Future<std::optional<Json>> asking =
        measurement_requests::readPageReply(container, assessmentId, fileId, ImageMeasurementContentRules::kPageNumber,
                                            "loadImagePage", kOnce, kCallTimeout, token);
    // The failure is taken as a value because co_await is not allowed inside a catch block, and
    // the answer to a missing record is another request that must be awaited.
    const std::exception_ptr lookupFailure = co_await platform::failureOf(asking);
    if (token.isCancelled()) co_return nullptr;
    if (!lookupFailure) {
      const std::optional<Json> body = asking.get();
      co_return std::make_shared<const PDFPage>(
          PDFPage::fromJson(ImageMeasurementContentRules::pageRecordObject(body.value_or(Json()), fileId)));
    }
    // Only "not found" proves that a record has to be made. After a timeout, for example, it may
    // well exist, so other failures go on to the outer handler.
    if (!isNotFoundError(lookupFailure)) std::rethrow_exception(lookupFailure);
    platform::Future<PDFPage> creating =
        measurement_requests::createPage(container, ImageMeasurementContentRules::createPageBody(fileId));
    PDFPage created = co_await creating;
    if (token.isCancelled()) co_return nullptr;
    logInfo("Created PDFPage(0) for image file " + fileId);
    co_return std::make_shared<const PDFPage>(std::move(created));
  }(&self->container(), self->assessmentId_, fileId, token);
  const std::exception_ptr failure = co_await platform::failureOf(ensuring, platform::Cancellation::returned);
  if (token.isCancelled() || platform::isCancellation(failure)) co_return;
  if (failure) {
    logWarning("Failed to ensure PDFPage entity for image: " + describeException(failure).text);
    // Without its record the image cannot be measured; the user gets "Retry" rather than a spinner that stays.
    self->errorMessage_ = kPrepareFailed;
  }
  self->pageRecord_ = failure ? nullptr : ensuring.get();
  self->changed();
}

}  // namespace tessarel
