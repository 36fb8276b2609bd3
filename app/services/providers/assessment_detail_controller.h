#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/assessment_change_stream.h"
#include "app/services/providers/assessment_detail_state.h"
#include "app/services/providers/assessment_progress_poll.h"
#include "app/services/providers/pending_image_upload.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kAssessmentLoadRetryLog = "Token expired, retrying assessment load once...";
inline constexpr const char* kImageAnalysisFailedLog = "Image analysis failed: ";
inline constexpr const char* kFileValidationFailedLog = "File validation failed: ";

class Assessment;
class AssessmentImage;
class DamageItem;
class ImagePickContext;
class LineItem;
struct AssessmentEntityChangedEventData;
struct GoAgentEvent;

// The state behind the workspace of one open assessment: the assessment and its images with their analysis status,
// the selected image with its damage items, line items and measurements, the uploads under way, a poll every 25 s
// while an image is being analysed, and the assessment's change stream.
//
// One per assessment id (the family member), created with the empty state; nothing loads until the workspace calls
// loadAssessment. Main loop only. Operations run side by side and each write takes the state current at that
// moment. Loading and selection failures end in `error`, never escape. At disposal the controller's one
// cancellation token is cancelled, which stops the poll timer, the pending-upload timers and the change stream;
// operations still under way finish their network work but write nothing any more.
class AssessmentDetailController : public platform::Notifier<AssessmentDetailState>,
                                   public std::enable_shared_from_this<AssessmentDetailController> {
 public:
  static constexpr std::chrono::seconds kPollInterval{25};
  static constexpr std::chrono::seconds kPendingRemovalDelay{2};
  // Dropped photos read and on their way (upload and analysis) at once.
  static constexpr std::size_t kDroppedFilesInFlight = 2;

  explicit AssessmentDetailController(std::string assessmentId);
  ~AssessmentDetailController() override;

  [[nodiscard]] AssessmentDetailState build() override;

  // Loads the assessment of that id, its images and the details of the first image; opens the change stream and
  // polls while images are analysed. A "TOKEN_EXPIRED" failure is retried once.
  [[nodiscard]] platform::Future<void> loadAssessment(std::shared_ptr<Assessment> assessment);
  // loadAssessment of the loaded assessment; nothing before one is loaded.
  [[nodiscard]] platform::Future<void> refresh();
  // Shows the image (the held record of its id) with the damage items, line items and measurements of it or of its
  // location group. Without `forceRefresh` the selected image is not loaded again.
  [[nodiscard]] platform::Future<void> selectImage(std::shared_ptr<AssessmentImage> image, bool forceRefresh = false);
  void selectDamageItem(std::shared_ptr<DamageItem> item);
  [[nodiscard]] platform::Future<void> refreshDamageItems();
  // Sends the changed fields, then reloads the selection; a failure becomes `error`.
  [[nodiscard]] platform::Future<void> updateDamageItem(std::shared_ptr<DamageItem> item, Json changes);
  // Replaces the held images of the same ids.
  void updateImagesMetadata(const std::vector<std::shared_ptr<AssessmentImage>>& images);
  // Deletes the image; the failure is recorded in `error` and passed on.
  [[nodiscard]] platform::Future<void> deleteImage(std::shared_ptr<AssessmentImage> image);
  // Appends images uploaded elsewhere; with nothing selected the first one is selected.
  void addUploadedImages(const std::vector<std::shared_ptr<AssessmentImage>>& images);
  // The assessment's whole line-item tree (roots with their children); empty before a load or on failure.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<LineItem>>> getAllLineItems();

  // Picks photos through the view's dialog, checks and validates them, and uploads each as a pending record.
  [[nodiscard]] platform::Future<void> pickAndUploadImages(std::shared_ptr<Assessment> assessment,
                                                           std::shared_ptr<ImagePickContext> context,
                                                           std::optional<std::string> name = {},
                                                           std::optional<std::string> description = {},
                                                           std::optional<std::string> location = {});
  // The upload of one dropped record (already added), without name, description or location.
  [[nodiscard]] platform::Future<void> processDroppedFileUpload(std::shared_ptr<Assessment> assessment,
                                                                PendingImageUpload upload);
  void addPendingUploads(const std::vector<PendingImageUpload>& uploads);
  // Adds a record for each dropped file in one step, unread, then reads and uploads them as the controller's work,
  // kDroppedFilesInFlight at a time in drop order: each file is read once into one buffer that its thumbnail and its
  // upload share, so that a drop of any number of large photos holds only a few of them in memory.
  void queueDroppedFiles(const std::shared_ptr<Assessment>& assessment, const std::vector<PlatformFile>& files);
  // Uploads a failed record again; StateError "Pending upload not found" for an unknown id.
  [[nodiscard]] platform::Future<void> retryPendingUpload(std::shared_ptr<Assessment> assessment, std::string uploadId);

  // The EXIF authenticity score sent with a new photo: 100 × (0.7 + 0.2 × completeness), 30 less for thin EXIF
  // data, within 0 to 100.
  [[nodiscard]] static double exifAuthenticityScore(double completeness, bool minimalExif);

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  // The state as last written; still readable after disposal.
  [[nodiscard]] const AssessmentDetailState& current() const { return current_; }
  // Cancelled at disposal.
  [[nodiscard]] const platform::CancellationToken& lifetime() const { return lifetime_.token(); }
  [[nodiscard]] bool isDisposed() const { return disposed_; }
  [[nodiscard]] bool isPolling() const { return poll_.isActive(); }

 private:
  using Self = std::shared_ptr<AssessmentDetailController>;
  using Images = std::vector<std::shared_ptr<AssessmentImage>>;
  using DamageItems = std::vector<std::shared_ptr<DamageItem>>;
  using LineItems = std::vector<std::shared_ptr<LineItem>>;

  // The one guarded way to change the state: nothing once disposed.
  void write(const std::function<void(AssessmentDetailState&)>& change);
  void dispose();
  void stopBackgroundWork();

  // Loading and selecting.
  [[nodiscard]] static platform::Future<void> runLoad(Self self, platform::Ref ref, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> loadWithRetry(Self self, platform::Ref ref, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> runSelect(Self self, platform::Ref ref,
                                                        std::shared_ptr<AssessmentImage> image, bool forceRefresh);
  [[nodiscard]] static platform::Future<void> selectWithRetry(Self self, platform::Ref ref,
                                                              std::shared_ptr<AssessmentImage> image,
                                                              bool forceRefresh);
  [[nodiscard]] static platform::Future<DamageItems> fetchDamageItemsForImage(Self self, platform::Ref ref,
                                                                              std::shared_ptr<AssessmentImage> image);
  // The damage items of the target, or of every image of its group when the group is in use (a failing image is
  // logged as `warningText`, its id, the group's location when `namesLocation`, and the error, and skipped); each
  // tagged with its image.
  [[nodiscard]] static platform::Future<DamageItems> fetchGroupDamageItems(Self self, platform::Ref ref,
                                                                           std::shared_ptr<AssessmentImage> target,
                                                                           std::string warningText, bool namesLocation);
  // The root line items of the target or its group from a rebuilt tree, the assessment's own ones appended when
  // `withAssessmentLevel`.
  [[nodiscard]] static platform::Future<LineItems> lineItemsFor(Self self, platform::Ref ref,
                                                                std::shared_ptr<AssessmentImage> target,
                                                                bool withAssessmentLevel);
  [[nodiscard]] static platform::Future<void> runDelete(Self self, platform::Ref ref,
                                                        std::shared_ptr<AssessmentImage> image);
  [[nodiscard]] static platform::Future<void> runUpdateDamageItem(Self self, platform::Ref ref,
                                                                  std::shared_ptr<DamageItem> item, Json changes);
  [[nodiscard]] static platform::Future<void> runRefreshDamageItems(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<LineItems> runGetAllLineItems(Self self, platform::Ref ref);
  // The images of the target's location group, in state order; empty when the target has no location.
  [[nodiscard]] Images locationGroupOf(const AssessmentImage& target) const;

  // Polling and the change stream.
  [[nodiscard]] bool isPollingNeeded() const;
  void startPollingIfNeeded();
  [[nodiscard]] static platform::Future<void> pollProcessingStatus(Self self);
  [[nodiscard]] static platform::Future<void> refreshAfterCompletion(Self self, platform::Ref ref, Images fetched);
  [[nodiscard]] static platform::Future<void> startAssessmentSseStream(Self self, platform::Ref ref,
                                                                       std::string assessmentId);
  [[nodiscard]] static platform::Future<void> handleAssessmentSseEvent(Self self, platform::Ref ref,
                                                                       GoAgentEvent event);
  [[nodiscard]] static platform::Future<void> handleImageAnalysis(Self self, platform::Ref ref, GoAgentEvent event);
  void handleAssessmentEntityChanged(const platform::Ref& ref, const AssessmentEntityChangedEventData& data);
  [[nodiscard]] static platform::Future<std::shared_ptr<AssessmentImage>> refreshImageFromAssessmentFiles(
      Self self, platform::Ref ref, std::string imageId);
  void updateImageInState(const std::shared_ptr<AssessmentImage>& image);

  // Uploads.
  [[nodiscard]] static platform::Future<void> runPickAndUpload(
      Self self, platform::Ref ref, std::shared_ptr<Assessment> assessment, std::shared_ptr<ImagePickContext> context,
      std::optional<std::string> name, std::optional<std::string> description, std::optional<std::string> location);
  // With `awaitAnalysis`, completes once the photo's analysis is triggered too, rather than leaving it running.
  [[nodiscard]] static platform::Future<void> processFileUpload(
      Self self, platform::Ref ref, std::shared_ptr<Assessment> assessment, PendingImageUpload upload,
      std::optional<std::string> name, std::optional<std::string> description, std::optional<std::string> location,
      bool awaitAnalysis = false);
  // Reads and uploads the queued dropped records one after the other, until the queue is empty.
  [[nodiscard]] static platform::Future<void> uploadQueuedDrops(Self self, platform::Ref ref,
                                                                std::shared_ptr<Assessment> assessment,
                                                                std::shared_ptr<std::deque<std::string>> queue);
  [[nodiscard]] static platform::Future<void> runBackgroundAnalysis(
      Self self, platform::Ref ref, std::shared_ptr<Assessment> assessment, std::optional<std::string> location,
      PlatformFile file, std::shared_ptr<AssessmentImage> image, std::string uploadId);
  [[nodiscard]] static platform::Future<void> retryUpload(Self self, platform::Ref ref,
                                                          std::shared_ptr<Assessment> assessment, std::string uploadId);
  [[nodiscard]] bool wouldExceedBasicAssessmentImageLimit(const Assessment& assessment, std::size_t newCount) const;
  void addUploadedImageToState(const platform::Ref& ref, const std::shared_ptr<AssessmentImage>& image);
  void updatePendingUpload(const std::string& id, ImageUploadPhase phase,
                           std::optional<std::string> errorMessage = std::nullopt,
                           std::shared_ptr<AssessmentImage> result = nullptr);
  void schedulePendingRemoval(std::string id);
  [[nodiscard]] static platform::Future<void> removeAfterDelay(Self self, std::string id);

  std::string assessmentId_;
  AssessmentDetailState current_;
  bool disposed_ = false;
  platform::CancellationScope lifetime_;
  platform::CancellationToken::Registration stopOnCancel_;
  AssessmentProgressPoll poll_;
  AssessmentChangeStream changeStream_;
};

// One controller per assessment id, disposed when nothing listens: "assessmentDetailControllerProvider(<id>)".
extern const platform::NotifierProviderFamily<AssessmentDetailController, std::string>
    assessmentDetailControllerProvider;

}  // namespace tessarel
