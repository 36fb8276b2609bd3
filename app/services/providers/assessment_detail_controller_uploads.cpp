// The assessment detail controller's uploads: picked and dropped photos become pending records that are uploaded,
// added to the images and handed to the backend's analysis with their EXIF authenticity score.

#include <algorithm>
#include <exception>

#include "app/core/record_permissions.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/file_validation_helper.h"
#include "app/services/providers/image_pick_context.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/exif_metadata_extractor.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "shared/src/storage/assessment_image_upload_service.h"
#include "shared/src/utils/random_uuid.h"

namespace tessarel {

namespace {

// Counts a text as given only when it is present and not empty, so an empty field is treated the
// same as a missing one.
bool isGiven(const std::optional<std::string>& text) { return text && !text->empty(); }

// "Address: ...", "Property type: ...", "Location: ..." joined with ", "; none when there is nothing to say.
std::optional<std::string> assessmentContext(const Assessment& assessment, const std::optional<std::string>& location) {
  std::shared_ptr<Property> property = assessment.property;
  // The event's property stands in only when the assessment has none of its own. Both pointers may
  // be null, which is why each later use tests property again.
  if (!property && assessment.event) property = assessment.event->property;
  std::vector<std::string> parts;
  if (property && property->address) parts.push_back("Address: " + *property->address);
  if (property) parts.push_back("Property type: " + property->propertyType.toString());
  if (isGiven(location)) parts.push_back("Location: " + *location);
  // A property always contributes its type, so this is reached only without any property and
  // without a given location.
  if (parts.empty()) return std::nullopt;
  std::string text;
  // The separator depends on text still being empty, so the first part gets none. Two parts
  // "Address: A" and "Location: B" become "Address: A, Location: B".
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// Runs as spawned work after the caller has moved on, so it takes its arguments by value and keeps
// them in its own frame. Every exception ends in the log: a failed trigger neither reaches the
// spawner nor changes the pending record.
platform::Future<void> triggerAnalysis(std::shared_ptr<HttpClientWrapper> client, std::string imageId,
                                       std::optional<std::string> context, std::optional<double> score,
                                       std::optional<std::string> metadata) {
  try {
    platform::Future<void> triggering =
        AssessmentImagesApi(client).triggerMetadataAnalysis(imageId, context, score, metadata);
    co_await triggering;
    logInfo("Metadata analysis triggered for image " + imageId);
  } catch (...) {
    logWarning("Failed to trigger metadata analysis for " + imageId + ": " +
               describeException(std::current_exception()).text);
  }
}

}  // namespace

// Starts from a base of 70, adds up to 20 for completeness between 0 and 1, and takes off 30 when
// the EXIF data is minimal. A completeness of 0.5 gives 100 * (0.7 + 0.1) = 80, or 50 with minimal
// data. Between 0 and 1 the result stays within 40 and 90, so the clamp matters only for inputs
// outside that range.
double AssessmentDetailController::exifAuthenticityScore(double completeness, bool minimalExif) {
  double score = 100.0 * (0.7 + 0.2 * completeness);
  if (minimalExif) score -= 30.0;
  return std::clamp(score, 0.0, 100.0);
}

// Pending records count along with the stored images, so files still on their way use up the limit
// too. With 3 images, 2 pending records and 4 new files, the check is made for 5 existing and 4
// new.
bool AssessmentDetailController::wouldExceedBasicAssessmentImageLimit(const Assessment& assessment,
                                                                      std::size_t newCount) const {
  return exceedsBasicAssessmentImageLimit(assessment, current_.images.size() + current_.pendingUploads.size(),
                                          newCount);
}

platform::Future<void> AssessmentDetailController::pickAndUploadImages(std::shared_ptr<Assessment> assessment,
                                                                       std::shared_ptr<ImagePickContext> context,
                                                                       std::optional<std::string> name,
                                                                       std::optional<std::string> description,
                                                                       std::optional<std::string> location) {
  // The work is done by a coroutine that is handed shared_from_this(), which keeps the controller
  // object alive across its suspensions. The object can still be disposed in that time, hence the
  // disposed_ checks after awaits.
  return runPickAndUpload(shared_from_this(), ref(), std::move(assessment), std::move(context), std::move(name),
                          std::move(description), std::move(location));
}

// Picks, checks the limit, validates, builds the records and only then starts the uploads. Each
// early return before addPendingUploads leaves the state untouched. The returned future completes
// once the uploads have been started, not when they are finished.
platform::Future<void> AssessmentDetailController::runPickAndUpload(
    Self self, platform::Ref ref, std::shared_ptr<Assessment> assessment, std::shared_ptr<ImagePickContext> context,
    std::optional<std::string> name, std::optional<std::string> description, std::optional<std::string> location) {
  std::vector<PlatformFile> files;
  try {
    platform::Future<std::vector<PlatformFile>> picking =
        FilePickerLock::pickFiles(context->fileSelector(), PickFilesOptions{.type = PickerFileType::image});
    files = co_await picking;
  } catch (...) {
    // A cancelled pick ends quietly and other failures are logged. Neither is passed on to the
    // caller.
    if (!platform::isCancellation(std::current_exception())) {
      logError("FilePicker failed: " + describeException(std::current_exception()).text);
    }
    co_return;
  }
  if (files.empty() || self->disposed_) co_return;
  // The selection is judged as a whole: if it would go over the limit, none of its files is
  // uploaded, not even those that would still fit.
  if (self->wouldExceedBasicAssessmentImageLimit(*assessment, files.size())) {
    if (context->mounted()) {
      platform::Future<void> showing = context->showImageLimitDialog();
      co_await showing;
    }
    co_return;
  }
  platform::Future<ValidationResult> validating = FileValidationHelper::validateFiles(files);
  const ValidationResult validation = co_await validating;
  // Validation is also all or nothing. errors.front() needs at least one entry, so an invalid
  // result must carry a message.
  if (!validation.isValid) {
    logError(kFileValidationFailedLog + validation.errors.front());
    // Telling only the log would leave the user wondering why nothing happened.
    if (context->mounted()) context->showErrorToast(validation.errors.front());
    co_return;
  }
  std::vector<platform::Future<PendingImageUpload>> creating;
  for (const PlatformFile& file : files) creating.push_back(PendingImageUpload::create(file, randomUuid()));
  std::vector<PendingImageUpload> uploads;
  // Awaiting in the order of creation keeps the records in the order of the pick. If one creation
  // throws, the exception leaves through the returned future before any record has been added.
  for (const auto& pending : creating) {
    PendingImageUpload upload = co_await pending;
    uploads.push_back(std::move(upload));
  }
  // The records must be in the state before the uploads start, because later phase changes find
  // them by id and do nothing for an id that is not there.
  self->addPendingUploads(uploads);
  if (self->disposed_) co_return;
  for (const PendingImageUpload& upload : uploads) {
    // One task per file, none awaited here, so a slow or failing file does not hold up the others.
    // The arguments are taken by value and do not depend on the loop variable or on this frame.
    platform::spawn(self->lifetime_, processFileUpload(self, ref, assessment, upload, name, description, location));
  }
}

platform::Future<void> AssessmentDetailController::processDroppedFileUpload(std::shared_ptr<Assessment> assessment,
                                                                            PendingImageUpload upload) {
  return processFileUpload(shared_from_this(), ref(), std::move(assessment), std::move(upload), std::nullopt,
                           std::nullopt, std::nullopt);
}

// Adds a record for every dropped file at once but limits how many are worked on together. The ids
// go into one queue that a few workers empty. If the limit were 3, five files would start three
// workers, which take the last two as they become free; two files would start just two.
void AssessmentDetailController::queueDroppedFiles(const std::shared_ptr<Assessment>& assessment,
                                                   const std::vector<PlatformFile>& files) {
  std::vector<PendingImageUpload> uploads;
  // Shared ownership lets the workers go on using the queue after this method has returned. It
  // holds ids rather than records, so a worker picks up the record as it stands in the state when
  // its turn comes.
  auto queue = std::make_shared<std::deque<std::string>>();
  for (const PlatformFile& file : files) {
    uploads.push_back(PendingImageUpload{.id = randomUuid(), .file = file});
    queue->push_back(uploads.back().id);
  }
  addPendingUploads(uploads);
  if (disposed_) return;
  for (std::size_t slot = 0; slot < std::min(kDroppedFilesInFlight, uploads.size()); ++slot) {
    platform::spawn(lifetime_, uploadQueuedDrops(shared_from_this(), ref(), assessment, queue));
  }
}

// One worker: takes ids until the queue is empty or the controller is disposed, and finishes each
// file before taking the next.
platform::Future<void> AssessmentDetailController::uploadQueuedDrops(Self self, platform::Ref ref,
                                                                     std::shared_ptr<Assessment> assessment,
                                                                     std::shared_ptr<std::deque<std::string>> queue) {
  while (!queue->empty() && !self->disposed_) {
    const std::string id = queue->front();
    // The id is taken off before the first suspension, so no other worker can get the same one.
    // The queue has no lock, so this relies on the workers not running in parallel.
    queue->pop_front();
    const auto& uploads = self->current_.pendingUploads;
    const auto found = std::find_if(uploads.begin(), uploads.end(),
                                    [&id](const PendingImageUpload& upload) { return upload.id == id; });
    // The record may have left the state while its id was waiting; the worker then goes on to the
    // next id.
    if (found == uploads.end()) continue;
    // A copy is needed because the reference and the iterator point into the state's list, which
    // can change during the awaits below.
    PendingImageUpload upload = *found;
    try {
      platform::Future<std::shared_ptr<const PendingImageUpload::Bytes>> reading = upload.file.sharedBytes();
      std::shared_ptr<const PendingImageUpload::Bytes> bytes = co_await reading;
      // The upload file is rebuilt from the bytes just read, so preview and upload work from the
      // same content. This has to come before the next line, which moves bytes away.
      upload.file = LocalPlatformFile(upload.file.name(), bytes);
      upload.previewBytes = std::move(bytes);
      self->write([&upload](AssessmentDetailState& state) {
        for (PendingImageUpload& held : state.pendingUploads) {
          // Looks the record up again by id, since its position may have changed during the read.
          // If it is gone, nothing is written.
          if (held.id == upload.id) held = upload;
        }
      });
    } catch (...) {
      // The upload meets the same failure and shows it on the record.
      logWarning("Could not read preview bytes for " + upload.file.name() + ": " +
                 describeException(std::current_exception()).text);
    }
    // The controller may have been disposed during the read, and then no upload is started.
    if (self->disposed_) co_return;
    // The final true makes the upload wait for its analysis step, so the worker's slot also covers
    // the EXIF reading. The request to the backend is spawned separately and does not hold the
    // slot.
    platform::Future<void> uploading =
        processFileUpload(self, ref, assessment, upload, std::nullopt, std::nullopt, std::nullopt, true);
    co_await uploading;
  }
}

void AssessmentDetailController::addPendingUploads(const std::vector<PendingImageUpload>& uploads) {
  write([&uploads](AssessmentDetailState& state) {
    state.pendingUploads.insert(state.pendingUploads.end(), uploads.begin(), uploads.end());
  });
}

platform::Future<void> AssessmentDetailController::retryPendingUpload(std::shared_ptr<Assessment> assessment,
                                                                      std::string uploadId) {
  return retryUpload(shared_from_this(), ref(), std::move(assessment), std::move(uploadId));
}

// Runs a held record through the normal upload again under the same id. An unknown id throws
// StateError through the future, but a retry that fails does not: processFileUpload puts that
// failure on the record.
platform::Future<void> AssessmentDetailController::retryUpload(Self self, platform::Ref ref,
                                                               std::shared_ptr<Assessment> assessment,
                                                               std::string uploadId) {
  const auto& uploads = self->current_.pendingUploads;
  const auto found = std::find_if(uploads.begin(), uploads.end(),
                                  [&uploadId](const PendingImageUpload& upload) { return upload.id == uploadId; });
  if (found == uploads.end()) throw platform::StateError("Pending upload not found");
  // Copied before the phase update, because writing to the state may invalidate the iterator.
  const PendingImageUpload upload = *found;
  self->updatePendingUpload(uploadId, ImageUploadPhase::uploading);
  platform::Future<void> uploading =
      processFileUpload(self, ref, assessment, upload, std::nullopt, std::nullopt, std::nullopt);
  co_await uploading;
}

// The single place where upload failures end up. The inner coroutine does the work and may throw;
// the outer part awaits its outcome and turns an exception into the record's error phase. Callers
// can therefore spawn it without handling errors.
platform::Future<void> AssessmentDetailController::processFileUpload(
    Self self, platform::Ref ref, std::shared_ptr<Assessment> assessment, PendingImageUpload upload,
    std::optional<std::string> name, std::optional<std::string> description, std::optional<std::string> location,
    bool awaitAnalysis) {
  // The lambda captures nothing and takes everything as parameters, because parameters live in the
  // coroutine's frame while captures would die with the temporary lambda at the end of this
  // statement. self and upload are copied, not moved, since the failure handling below still needs
  // them.
  platform::Future<void> attempt = [](Self self, platform::Ref ref, std::shared_ptr<Assessment> assessment,
                                      PendingImageUpload upload, std::optional<std::string> name,
                                      std::optional<std::string> description, std::optional<std::string> location,
                                      bool awaitAnalysis) -> platform::Future<void> {
    const AuthControllerSeam& auth = authControllerSeam();
    if (!auth.readSignedInUserId(ref)) {
      self->updatePendingUpload(upload.id, ImageUploadPhase::error, "Not authenticated");
      co_return;
    }
    // Refreshes an expired token before the upload needs it.
    platform::Future<std::string> token = auth.readAuthController(ref).getAccessToken(false, false);
    (void)co_await token;
    Json metadata = Json::object();
    // Only given texts become keys, so a dropped file, which comes with none, is sent with an
    // empty object.
    if (isGiven(name)) metadata["name"] = *name;
    if (isGiven(description)) metadata["description"] = *description;
    if (isGiven(location)) metadata["location"] = *location;
    platform::Future<std::vector<std::shared_ptr<AssessmentImage>>> uploading =
        AssessmentImageUploadService::uploadImages(assessment, metadata, {upload.file});
    const std::vector<std::shared_ptr<AssessmentImage>> images = co_await uploading;
    // An answer without images counts as a failure. The check also guards front() below; one file
    // was sent, so only the first image is used.
    if (images.empty()) {
      self->updatePendingUpload(upload.id, ImageUploadPhase::error, "Upload returned no images");
      co_return;
    }
    const std::shared_ptr<AssessmentImage> image = images.front();
    // Set before the image enters the state, so it already carries this status when it first
    // appears there.
    image->metadataAnalysisStatus = "IN_PROGRESS";
    self->addUploadedImageToState(ref, image);
    self->updatePendingUpload(upload.id, ImageUploadPhase::analyzing, std::nullopt, image);
    platform::Future<void> analysing =
        runBackgroundAnalysis(self, ref, assessment, location, upload.file, image, upload.id);
    // Without awaitAnalysis the upload counts as done here and the analysis goes on under the
    // controller's lifetime. Otherwise the caller's future also covers the analysis.
    if (!awaitAnalysis) {
      platform::spawn(self->lifetime_, std::move(analysing));
      co_return;
    }
    co_await analysing;
  }(self, std::move(ref), std::move(assessment), upload, std::move(name), std::move(description), std::move(location),
                                                          awaitAnalysis);
  // The failure comes back as a value, null on success. A cancellation is also returned, and it
  // leaves the record's phase as it was instead of showing an error.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure)) co_return;
  logError("Upload failed for " + upload.file.name() + ": " + describeException(failure).text);
  self->updatePendingUpload(upload.id, ImageUploadPhase::error, describeException(failure).text);
}

// An image whose id is already in the list replaces the old entry in place, so repeated adds make
// no duplicate and keep the order. When nothing is selected yet, the image also becomes the
// selection.
void AssessmentDetailController::addUploadedImageToState(const platform::Ref& ref,
                                                         const std::shared_ptr<AssessmentImage>& image) {
  // Read before the write, which itself sets selectedImage; read afterwards it would be false
  // whenever it matters.
  const bool selectIt = !current_.selectedImage;
  write([&](AssessmentDetailState& state) {
    const auto held = std::find_if(state.images.begin(), state.images.end(),
                                   [&image](const auto& candidate) { return candidate->id == image->id; });
    if (held != state.images.end()) {
      *held = image;
    } else {
      state.images.push_back(image);
    }
    if (selectIt) state.selectedImage = image;
  });
  if (selectIt && !disposed_) platform::spawn(lifetime_, selectWithRetry(shared_from_this(), ref, image, true));
}

// Collects what the analysis request needs, starts the request and closes the pending record. The
// image is already uploaded by now, so a failure in here is logged and the record still ends as
// completed, not as an error.
platform::Future<void> AssessmentDetailController::runBackgroundAnalysis(
    Self self, platform::Ref ref, std::shared_ptr<Assessment> assessment, std::optional<std::string> location,
    PlatformFile file, std::shared_ptr<AssessmentImage> image, std::string uploadId) {
  std::optional<double> score;
  std::optional<std::string> metadataText;
  try {
    platform::Future<PlatformFile::Bytes> reading = file.readAsBytes();
    const PlatformFile::Bytes bytes = co_await reading;
    platform::Future<ExifMap> exifReading = ExifMetadataExtractor::readExifFromBytesAsync(bytes);
    const ExifMap exif = co_await exifReading;
    const double completeness = ExifMetadataExtractor::analyzeExifCompleteness(exif);
    const double authenticity = exifAuthenticityScore(completeness, ExifMetadataExtractor::hasMinimalExifData(exif));
    platform::Future<std::string> describing = ExifMetadataExtractor::extractImageMetadata(bytes);
    metadataText = co_await describing;
    // Assigned last, after the metadata text has been read, so a failure at any earlier step
    // leaves the score unset. With the reset in the handler, score and text are sent together or
    // not at all, and the request goes out either way.
    score = authenticity;
  } catch (...) {
    metadataText.reset();
    logWarning("EXIF extraction failed for " + file.name() + ": " + describeException(std::current_exception()).text);
  }
  try {
    const std::optional<std::string> context = assessmentContext(*assessment, location);
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // Not awaited: the record is completed as soon as the request has been started, whatever the
    // backend answers.
    platform::spawn(self->lifetime_, triggerAnalysis(client, image->id.value_or(""), context, score, metadataText));
    self->updatePendingUpload(uploadId, ImageUploadPhase::completed, std::nullopt, image);
    self->schedulePendingRemoval(uploadId);
    self->startPollingIfNeeded();
    co_return;
  } catch (...) {
    if (!platform::isCancellation(std::current_exception())) {
      logWarning("Background analysis trigger failed for " + file.name() + ": " +
                 describeException(std::current_exception()).text);
    }
  }
  // Reached only after the handler above, when the request could not be started. The record is
  // closed all the same so that it does not stay in the analyzing phase.
  self->updatePendingUpload(uploadId, ImageUploadPhase::completed);
  self->schedulePendingRemoval(uploadId);
}

// Replaces the matching record with a changed copy inside one state write. An id that is no longer
// in the list is ignored, which lets late results arrive after a removal.
void AssessmentDetailController::updatePendingUpload(const std::string& id, ImageUploadPhase phase,
                                                     std::optional<std::string> errorMessage,
                                                     std::shared_ptr<AssessmentImage> result) {
  write([&](AssessmentDetailState& state) {
    for (auto& upload : state.pendingUploads) {
      if (upload.id == id) upload = upload.copyWith(phase, errorMessage, result);
    }
  });
}

void AssessmentDetailController::schedulePendingRemoval(std::string id) {
  if (!disposed_) platform::spawn(lifetime_, removeAfterDelay(shared_from_this(), std::move(id)));
}

// Keeps a finished record in the list for a while before dropping it. The wait is tied to the
// lifetime's token, so ending the lifetime cancels it and the state is not written afterwards.
platform::Future<void> AssessmentDetailController::removeAfterDelay(Self self, std::string id) {
  try {
    platform::Future<void> waiting = platform::Clock::current().delay(kPendingRemovalDelay, self->lifetime_.token());
    co_await waiting;
  } catch (const platform::CancelledError&) {
    co_return;
  }
  self->write([&id](AssessmentDetailState& state) {
    // Erases by id because the list may have grown or shrunk during the delay. A record that is
    // already gone makes this a no-op.
    std::erase_if(state.pendingUploads, [&id](const PendingImageUpload& upload) { return upload.id == id; });
  });
}

}  // namespace tessarel
