#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/api/agent_service.h"
#include "app/services/api/assessments_api.h"
#include "app/services/providers/assessment_change_stream.h"
#include "app/services/providers/assessment_progress_poll.h"
#include "app/services/providers/tender_assessment_state.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/files/dropped_items.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kFileSummariesMatchedLog = "Matched ";
inline constexpr const char* kSummaryFetchFailedLog = "Error fetching assessment summary: ";
inline constexpr const char* kPollingErrorLog = "Polling error: ";
inline constexpr const char* kSummaryRunFailedLog = "Failed to start the summary run: ";
inline constexpr const char* kIndexingFailedLog = "Indexing failed for file ";
inline constexpr const char* kIndexRetryFailedLog = "Error retrying index for file ";
inline constexpr const char* kIndexRetryStartedLog = "Retry index started for file ";
inline constexpr const char* kFileDeletedLog = "File deleted successfully: ";
inline constexpr const char* kAppendedIndexingFailedLog = "Indexing failed for appended file ";
inline constexpr const char* kLineItemUpdateFailedLog = "Error updating line item: ";
inline constexpr const char* kLineItemDeleteFailedLog = "Error deleting line item: ";

class Assessment;
class AssessmentFile;
class HttpClientWrapper;
struct AssessmentEntityChangedEventData;
struct GoAgentEvent;
struct LineItemCitation;
struct MeasurementRef;

// The state behind the tender workspace of one tender assessment: the assessment, its files with their summaries,
// the selected file and page, the line items of its tree, the all-files summary and its render payload, the
// selections, highlights and navigation requests. It stays current through a poll every 5 s while a file or the
// scope of line items is being worked on (single-flight), the assessment's change stream, and the files provider,
// which re-fetches the list by itself while files are indexed.
//
// One per assessment id (the family member), created with the empty state; nothing of its own loads until the
// workspace calls loadAssessment. Main loop only. Operations run side by side and each write takes the state current
// at that moment. At disposal the controller's one cancellation token is cancelled, which stops the poll, the
// change stream, the highlight timers and the reads under way; writes the user asked for (uploads, edits, deletes)
// run to their end, and nothing writes the state any more.
class TenderAssessmentController : public platform::Notifier<TenderAssessmentState>,
                                   public std::enable_shared_from_this<TenderAssessmentController> {
 public:
  static constexpr std::chrono::seconds kPollInterval{5};
  static constexpr std::chrono::seconds kHighlightDuration{3};

  explicit TenderAssessmentController(std::string assessmentId);
  ~TenderAssessmentController() override;

  [[nodiscard]] TenderAssessmentState build() override;

  // Loads the assessment the route resolved (a reload of the same id keeps the summary), its files, line items,
  // summary and file summaries; opens the change stream and polls while needed. Never fails: failures end in
  // `error`.
  [[nodiscard]] platform::Future<void> loadAssessment(std::shared_ptr<Assessment> assessment);
  // Refreshes the line items, then loads the loaded assessment again; nothing before one is loaded.
  [[nodiscard]] platform::Future<void> refresh();
  // Makes the line-item tree re-fetch and takes its roots. Never fails.
  [[nodiscard]] platform::Future<void> refreshLineItems();
  // Starts the agent's summary run in the assessment's chat; none without an assessment or when it cannot start.
  [[nodiscard]] platform::Future<std::optional<AssessmentRunDispatch>> regenerateSummary();

  // Files. Each needs a loaded assessment. An upload stores each file's bytes, creates its record and starts its
  // indexing, one after the other; a failed index start is logged and the batch goes on, any other failure stops
  // it, is recorded in `error` and passed on.
  [[nodiscard]] platform::Future<void> uploadFiles(std::vector<PlatformFile> files);
  // The files of a desktop drop, by their paths.
  [[nodiscard]] platform::Future<void> uploadXFiles(std::vector<DroppedItem> files);
  [[nodiscard]] platform::Future<void> indexFile(std::string fileId);
  // Shows the file QUEUED at once and ERRORED when the indexing cannot be started (then fails).
  [[nodiscard]] platform::Future<void> retryIndexFile(std::shared_ptr<AssessmentFile> file);
  // Any 2xx answer is a success. Keeps the selection unless it was the deleted file.
  [[nodiscard]] platform::Future<void> deleteFile(std::shared_ptr<AssessmentFile> file);
  [[nodiscard]] platform::Future<void> attachExistingFiles(std::vector<std::shared_ptr<AssessmentFile>> files);

  // Selections; each one write.
  void selectFile(std::shared_ptr<AssessmentFile> file);
  void selectPage(std::int64_t page);
  void setCurrentTab(std::int64_t index);
  void openMeasurement(std::shared_ptr<AssessmentFile> file);
  void closeMeasurement();
  void setHighlightedAnnotations(std::set<std::string> annotationIds);
  void clearHighlightedAnnotations();

  // Jumps. A cited page is counted from 1; the selected page from 0.
  CitationJumpResult jumpToCitation(const LineItemCitation& citation);
  void jumpToMeasurement(const MeasurementRef& reference, std::set<std::string> annotationIds);
  // Highlights the item for 3 s and asks for the line-item view.
  CitationJumpResult jumpToLineItem(const std::string& lineItemId);

  // Saves `changes` (line-item JSON keys) through the assessment's LineItemEditor; a refusal, or an answer without
  // the item, is handed to the error handler and passed on.
  [[nodiscard]] platform::Future<void> updateLineItem(std::string lineItemId, Json changes);
  // Deletes on the backend, then re-reads the tree. A failure is logged and passed on.
  [[nodiscard]] platform::Future<void> deleteLineItem(std::string lineItemId);
  // Deletes every id once, at most eight at a time (an item the backend no longer knows counts as deleted), then
  // re-reads the tree whatever happened, as some may be gone even when others failed; the first failure is passed
  // on after that, a failed re-read only as the tree's own error. None sends and re-reads nothing.
  [[nodiscard]] platform::Future<void> deleteLineItems(std::vector<std::string> lineItemIds);

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  // The state as last written; still readable after disposal.
  [[nodiscard]] const TenderAssessmentState& current() const { return current_; }
  // Cancelled at disposal.
  [[nodiscard]] const platform::CancellationToken& lifetime() const { return lifetime_.token(); }
  [[nodiscard]] bool isDisposed() const { return disposed_; }
  [[nodiscard]] bool isPolling() const { return poll_.isActive(); }
  [[nodiscard]] bool isStreamOpen() const { return changeStream_.isOpen(); }

 private:
  using Self = std::shared_ptr<TenderAssessmentController>;
  using Files = std::vector<std::shared_ptr<AssessmentFile>>;

  // The one guarded way to change the state: nothing once disposed.
  void write(const std::function<void(TenderAssessmentState&)>& change);
  // A load, upload or attach failed: it ends, and its text is shown.
  void recordFailure(const std::exception_ptr& failure);
  void dispose();
  void stopBackgroundWork();
  // The loaded assessment's id, or none.
  [[nodiscard]] std::optional<std::string> loadedId() const;
  // The loaded assessment's id; StateError "No assessment loaded" without one.
  [[nodiscard]] std::string requireLoadedId() const;
  [[nodiscard]] std::int64_t nextNavigationSequence() { return ++navigationSequence_; }

  // Loading, files and summaries.
  [[nodiscard]] static platform::Future<void> runLoad(Self self, platform::Ref ref, std::shared_ptr<Assessment> given);
  [[nodiscard]] static platform::Future<void> runRefresh(Self self, platform::Ref ref);
  // The assessment as the backend has it now; stopped at disposal.
  [[nodiscard]] static platform::Future<std::optional<Assessment>> fetchAssessment(Self self, platform::Ref ref,
                                                                                   std::string assessmentId);
  void applyFiles(const Files& files);
  // Keeps, by file id, the summaries the current files have where `files` has none; gives `files` itself.
  [[nodiscard]] Files carryOverSummaries(Files files) const;
  // The files provider's list, fetched again, with the summaries carried over.
  [[nodiscard]] static platform::Future<Files> refetchFiles(Self self, platform::Ref ref, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> afterProcessingFinished(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<void> fetchFileSummaries(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<std::optional<AssessmentSummary>> fetchAssessmentSummary(
      Self self, platform::Ref ref, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> loadSummaryInBackground(Self self, platform::Ref ref,
                                                                      std::string assessmentId);
  [[nodiscard]] static platform::Future<std::optional<AssessmentRunDispatch>> runRegenerateSummary(Self self,
                                                                                                   platform::Ref ref);
  void onChatRuntimeStatus(SessionRuntimeStatus previous, SessionRuntimeStatus next);

  // Line items.
  // Follows the loaded assessment's tree from now on and waits for its value: the state's items are a projection of
  // the tree, written when its records change, never pulled after an edit.
  [[nodiscard]] static platform::Future<void> syncLineItemsFromTree(Self self, platform::Ref ref);
  void followLineItems(const std::string& assessmentId);
  void projectLineItems(const std::string& assessmentId, const std::vector<std::shared_ptr<LineItem>>& roots);
  [[nodiscard]] static platform::Future<void> refreshLineItemsFromApi(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<void> reportUpdateFailure(platform::Future<void> saving);
  [[nodiscard]] static platform::Future<void> runDeleteLineItem(Self self, platform::Ref ref, std::string lineItemId);
  [[nodiscard]] static platform::Future<void> runDeleteLineItems(Self self, platform::Ref ref,
                                                                 std::vector<std::string> lineItemIds);
  [[nodiscard]] static platform::Future<void> clearHighlightLater(Self self, std::string lineItemId);

  // Polling and the change stream.
  [[nodiscard]] bool isPollingNeeded() const;
  void startPollingIfNeeded();
  [[nodiscard]] static platform::Future<void> pollStep(Self self);
  [[nodiscard]] static platform::Future<void> startChangeStream(Self self, platform::Ref ref, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> handleChangeEvent(Self self, platform::Ref ref, GoAgentEvent event);

  // File operations.
  [[nodiscard]] static platform::Future<void> uploadEach(Self self, platform::Ref ref, std::vector<PlatformFile> files);
  [[nodiscard]] static platform::Future<void> runIndexFile(Self self, platform::Ref ref, std::string fileId);
  [[nodiscard]] static platform::Future<void> indexWith(Self self, std::shared_ptr<HttpClientWrapper> client,
                                                        std::string assessmentId, std::string fileId);
  [[nodiscard]] static platform::Future<void> runRetryIndexFile(Self self, platform::Ref ref,
                                                                std::shared_ptr<AssessmentFile> file);
  [[nodiscard]] static platform::Future<void> runDeleteFile(Self self, platform::Ref ref,
                                                            std::shared_ptr<AssessmentFile> file);
  [[nodiscard]] static platform::Future<void> runAttachExistingFiles(Self self, platform::Ref ref,
                                                                     std::vector<std::string> fileIds);
  void setFileStatus(const std::string& fileId, ProcessingStatus status);

  std::string assessmentId_;
  TenderAssessmentState current_;
  bool disposed_ = false;
  std::int64_t navigationSequence_ = 0;
  platform::CancellationScope lifetime_;
  platform::CancellationToken::Registration stopOnCancel_;
  AssessmentProgressPoll poll_;
  AssessmentChangeStream changeStream_;
  platform::ProviderSubscription chatRuntimeStatus_;
  // The tree of the loaded assessment, which the state's line items project.
  platform::ProviderSubscription lineItemTree_;
  std::string followedTreeId_;
};

// One controller per assessment id, disposed when nothing listens: "tenderAssessmentControllerProvider(<id>)".
extern const platform::NotifierProviderFamily<TenderAssessmentController, std::string>
    tenderAssessmentControllerProvider;

// A line-item change of a tender's change stream: announced as a line-item change of the event's assessment (true);
// any other entity type does nothing (false).
bool notifyTenderLineItemEntityChanged(const platform::Ref& ref, const AssessmentEntityChangedEventData& data);

// Links files of the user's library to the assessment, then starts their indexing one after the other; a failed
// index start is logged and the rest go on. Fails only when the link fails; an empty list sends nothing.
[[nodiscard]] platform::Future<void> attachExistingFilesToAssessment(std::string assessmentId,
                                                                     std::shared_ptr<HttpClientWrapper> client,
                                                                     std::vector<std::string> fileIds);

}  // namespace tessarel
