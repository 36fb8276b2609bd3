// The tender controller's file operations: upload, index, retry, delete and attach.

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "app/services/api/assessment_files_api.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/file_upload_service.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {

namespace {

// The part after the name's last ".", in lower case; empty without one.
std::string lowerExtensionOf(std::string_view name) {
  // Only the last dot counts: "plan.v2.PDF" gives "pdf", and a name ending in a dot gives an empty
  // extension.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return lowerCaseAscii(name.substr(dot + 1));
}

// Compares exactly, so it expects the extension in lower case and without its dot, as
// lowerExtensionOf gives it. An empty extension is no image.
bool isImageExtension(std::string_view extension) {
  static constexpr std::array<std::string_view, 7> kImageExtensions = {"jpg", "jpeg", "png", "webp",
                                                                       "gif", "bmp",  "tiff"};
  return std::find(kImageExtensions.begin(), kImageExtensions.end(), extension) != kImageExtensions.end();
}

void userFilesChanged(platform::ProviderContainer& container) {
  platform::publishChange(container, {record_kinds::userFile, ""});
}

}  // namespace

// Uploads.

platform::Future<void> TenderAssessmentController::uploadFiles(std::vector<PlatformFile> files) {
  return uploadEach(shared_from_this(), ref(), std::move(files));
}

platform::Future<void> TenderAssessmentController::uploadXFiles(std::vector<DroppedItem> files) {
  std::vector<PlatformFile> dropped;
  // Moves the paths out of the by-value parameter, so the dropped items must not be read after
  // this loop.
  for (DroppedItem& item : files) dropped.emplace_back(std::move(item.path));
  return uploadEach(shared_from_this(), ref(), std::move(dropped));
}

platform::Future<void> TenderAssessmentController::uploadEach(Self self, platform::Ref ref,
                                                              std::vector<PlatformFile> files) {
  self->write([](TenderAssessmentState& state) {
    state.isLoading = true;
    state.error.reset();
  });
  // The attempt is a coroutine lambda that captures nothing and takes all it needs as parameters.
  // Parameters are kept in the coroutine's frame, while captures would live in the temporary
  // lambda object, which is gone once this statement ends and before the awaits are finished.
  platform::Future<void> attempt = [](Self self, platform::Ref ref,
                                      std::vector<PlatformFile> files) -> platform::Future<void> {
    // One client for the whole batch, so that a batch under way when the screen goes still runs to its end.
    std::shared_ptr<HttpClientWrapper> client;
    for (const PlatformFile& file : files) {
      const std::string extension = lowerExtensionOf(file.name());
      const bool isImage = isImageExtension(extension);
      // Asked inside the loop, so without a loaded assessment the first file fails before any
      // bytes are sent, and the error takes the same path as a failed upload. An empty batch never
      // reaches this check.
      const std::string assessmentId = self->requireLoadedId();
      // The order within one file is fixed: the record needs the id of the stored object, and the
      // indexing needs the id of the created record.
      platform::Future<std::shared_ptr<S3Object>> storing =
          BaseUploadService::uploadToS3(file, BaseUploadService::getContentType(extension));
      const std::shared_ptr<S3Object> stored = co_await storing;
      Json record = Json::object();
      record["name"] = file.name();
      record["status"] = "QUEUED";
      record["isChecked"] = isImage;
      record["file"] = Json{{"id", stored->id.value_or("")}};
      // Fetched when the first record is due and then reused, so later files no longer depend on
      // the ref.
      if (!client) {
        auto clientLoad = ref.future(httpClientProvider);
        client = co_await clientLoad;
      }
      platform::Future<AssessmentFile> creating = AssessmentFilesApi(client).create(assessmentId, record);
      const AssessmentFile created = co_await creating;
      const std::string fileId = created.id.value_or("");
      // Covers only the start of the indexing: the record exists by now, so the file is already
      // part of the assessment. Errors from storing or creating lie outside this try and end the
      // batch.
      try {
        platform::Future<void> indexing = indexWith(self, client, assessmentId, fileId);
        co_await indexing;
      } catch (...) {
        if (platform::isCancellation(std::current_exception())) throw;
        logWarning(kIndexingFailedLog + fileId + ", will retry: " + describeException(std::current_exception()).text);
      }
    }
    // The uploads themselves are done at this point. What follows only brings the state up to
    // date, which has no use after disposal.
    if (self->disposed_) co_return;
    // Read again instead of reusing the id from the loop, as the awaits in between leave time for
    // the loaded assessment to change.
    if (const std::optional<std::string> id = self->loadedId()) {
      platform::Future<Files> refetching = refetchFiles(self, ref, *id);
      const Files refreshed = co_await refetching;
      self->write([&refreshed](TenderAssessmentState& state) { state.files = refreshed; });
      self->startPollingIfNeeded();
    }
    self->write([](TenderAssessmentState& state) { state.isLoading = false; });
  }(self, std::move(ref), std::move(files));
  // Takes the outcome as a value, a cancellation included, so that the code below can tell the two
  // apart. Both are rethrown to the caller, but a cancellation is not shown as an error.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (!platform::isCancellation(failure)) self->recordFailure(failure);
  std::rethrow_exception(failure);
}

// Indexing.

platform::Future<void> TenderAssessmentController::indexFile(std::string fileId) {
  // The shared pointer handed to the coroutine keeps the controller alive until the work ends,
  // even if its other owners let go of it meanwhile.
  return runIndexFile(shared_from_this(), ref(), std::move(fileId));
}

platform::Future<void> TenderAssessmentController::runIndexFile(Self self, platform::Ref ref, std::string fileId) {
  // Taken before the first await, so the request goes to the assessment that was loaded when the
  // indexing was asked for.
  const std::string assessmentId = self->requireLoadedId();
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<void> indexing = indexWith(self, client, assessmentId, fileId);
  co_await indexing;
}

platform::Future<void> TenderAssessmentController::indexWith(Self self, std::shared_ptr<HttpClientWrapper> client,
                                                             std::string assessmentId, std::string fileId) {
  platform::Future<void> indexing = FileUploadService::indexFile(assessmentId, client, fileId);
  co_await indexing;
  // Reached only when the indexing was started; a failed start throws past it and leaves polling
  // as it was.
  self->startPollingIfNeeded();
}

void TenderAssessmentController::setFileStatus(const std::string& fileId, ProcessingStatus status) {
  write([&](TenderAssessmentState& state) {
    for (const auto& file : state.files) {
      // Changes the shared file object in place, so other holders of the same pointer, such as the
      // selection, see the new status too. A file without an id matches nothing, not even an empty
      // fileId.
      if (file->id == fileId) file->status = status;
    }
  });
}

platform::Future<void> TenderAssessmentController::retryIndexFile(std::shared_ptr<AssessmentFile> file) {
  return runRetryIndexFile(shared_from_this(), ref(), std::move(file));
}

platform::Future<void> TenderAssessmentController::runRetryIndexFile(Self self, platform::Ref ref,
                                                                     std::shared_ptr<AssessmentFile> file) {
  // Copied out before the file is moved into the attempt, because the failure branch below still
  // needs it.
  const std::string fileId = file->id.value_or("");
  self->setFileStatus(fileId, ProcessingStatus::queued);
  platform::Future<void> attempt = [](Self self, platform::Ref ref, std::shared_ptr<AssessmentFile> file,
                                      std::string fileId) -> platform::Future<void> {
    platform::Future<void> indexing = runIndexFile(self, ref, fileId);
    co_await indexing;
    logInfo(kIndexRetryStartedLog + file->name.value_or(""));
  }(self, std::move(ref), std::move(file), fileId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A cancellation says nothing about the file itself, so it neither logs an error nor marks the
  // file ERRORED.
  if (!platform::isCancellation(failure)) {
    logError(kIndexRetryFailedLog + fileId + ": " + describeException(failure).text);
    self->setFileStatus(fileId, ProcessingStatus::errored);
  }
  std::rethrow_exception(failure);
}

// Deleting.

platform::Future<void> TenderAssessmentController::deleteFile(std::shared_ptr<AssessmentFile> file) {
  return runDeleteFile(shared_from_this(), ref(), std::move(file));
}

platform::Future<void> TenderAssessmentController::runDeleteFile(Self self, platform::Ref ref,
                                                                 std::shared_ptr<AssessmentFile> file) {
  platform::Future<void> attempt = [](Self self, platform::Ref ref,
                                      std::shared_ptr<AssessmentFile> file) -> platform::Future<void> {
    const std::string assessmentId = self->requireLoadedId();
    const std::string fileId = file->id.value_or("");
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<void> deleting = AssessmentFilesApi(client).deleteFile(assessmentId, fileId);
    co_await deleting;

    // Built from the list as it stands after the request, not before it, so changes made during
    // the wait are kept. No await lies between here and the write, so nothing can slip in between.
    Files remaining;
    for (const auto& held : self->current_.files) {
      if (held->id != fileId) remaining.push_back(held);
    }
    std::shared_ptr<AssessmentFile> selected = self->current_.selectedFile;
    // With files A, B and C, deleting the selected B selects A, while deleting C leaves B
    // selected. Deleting the only file leaves no selection.
    if (selected && selected->id == fileId) selected = remaining.empty() ? nullptr : remaining.front();
    self->write([&](TenderAssessmentState& state) {
      state.files = remaining;
      state.selectedFile = selected;
    });
    // The deletion runs on after disposal, when the ref may no longer be mounted, so this is
    // checked before its container is used.
    if (ref.mounted()) userFilesChanged(ref.container());
    // Looks at the selection as just written, so it also covers the case where the last file has
    // gone.
    if (!self->current_.selectedFile) self->write([](TenderAssessmentState& state) { state.lineItems.clear(); });
    logInfo(kFileDeletedLog + file->name.value_or(""));
    if (const std::optional<std::string> id = self->loadedId(); id && !self->disposed_) {
      // Runs in the lifetime scope without being awaited: the deletion counts as finished before
      // the summary arrives, and disposal stops the load.
      platform::spawn(self->lifetime_, loadSummaryInBackground(self, ref, *id));
    }
  }(std::move(self), std::move(ref), std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (!platform::isCancellation(failure)) {
    logError("Error deleting file: " + describeException(failure).text);
    // Unlike an upload or attach, a failed deletion goes to the error handler and leaves the
    // state's `error` untouched.
    CentralizedErrorHandler::instance().handleException(failure, "Failed to delete file");
  }
  std::rethrow_exception(failure);
}

// Attaching.

platform::Future<void> TenderAssessmentController::attachExistingFiles(
    std::vector<std::shared_ptr<AssessmentFile>> files) {
  // Returns before anything is written, so an empty choice neither shows loading nor requires a
  // loaded assessment.
  if (files.empty()) return platform::Future<void>::ready();
  std::vector<std::string> fileIds;
  for (const auto& file : files) fileIds.push_back(file->id.value_or(""));
  return runAttachExistingFiles(shared_from_this(), ref(), std::move(fileIds));
}

platform::Future<void> TenderAssessmentController::runAttachExistingFiles(Self self, platform::Ref ref,
                                                                          std::vector<std::string> fileIds) {
  self->write([](TenderAssessmentState& state) {
    state.isLoading = true;
    state.error.reset();
  });
  platform::Future<void> attempt = [](Self self, platform::Ref ref,
                                      std::vector<std::string> fileIds) -> platform::Future<void> {
    const std::string assessmentId = self->requireLoadedId();
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<void> attaching = attachExistingFilesToAssessment(assessmentId, client, fileIds);
    co_await attaching;
    // Checked before the ref's container is used. The link and the index starts have already been
    // carried out by now.
    if (self->disposed_) co_return;
    userFilesChanged(ref.container());
    if (const std::optional<std::string> id = self->loadedId()) {
      platform::Future<Files> refetching = refetchFiles(self, ref, *id);
      const Files refreshed = co_await refetching;
      // The new list and the end of loading go into one write, so listeners never see the old list
      // as the finished result.
      self->write([&refreshed](TenderAssessmentState& state) {
        state.files = refreshed;
        state.isLoading = false;
      });
      self->startPollingIfNeeded();
      // Decided on the list just written: with one file still processing, neither the file
      // summaries nor the assessment summary is fetched here.
      if (!self->current_.hasProcessingFiles() && !refreshed.empty()) {
        platform::Future<void> summarising = fetchFileSummaries(self, ref);
        co_await summarising;
        // Disposal may have happened while the file summaries were being fetched, so it is checked
        // again before new work is started in the lifetime scope.
        if (!self->disposed_) platform::spawn(self->lifetime_, loadSummaryInBackground(self, ref, *id));
      }
    }
  }(self, std::move(ref), std::move(fileIds));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (!platform::isCancellation(failure)) self->recordFailure(failure);
  std::rethrow_exception(failure);
}

platform::Future<void> attachExistingFilesToAssessment(std::string assessmentId,
                                                       std::shared_ptr<HttpClientWrapper> client,
                                                       std::vector<std::string> fileIds) {
  if (fileIds.empty()) co_return;
  // Links all the files in a single request before the first indexing, so a failure here means
  // that no indexing was started.
  platform::Future<void> attaching = AssessmentFilesApi(client).attachExistingFiles(assessmentId, fileIds);
  co_await attaching;
  for (const std::string& fileId : fileIds) {
    try {
      platform::Future<void> indexing = FileUploadService::indexFile(assessmentId, client, fileId);
      co_await indexing;
    } catch (...) {
      // A cancellation ends the whole loop instead of being logged as one file's failure. For ids
      // a, b and c, an ordinary failure at b still lets c start, but a cancellation at b does not.
      if (platform::isCancellation(std::current_exception())) throw;
      logWarning(kAppendedIndexingFailedLog + fileId + ": " + describeException(std::current_exception()).text);
    }
  }
}

}  // namespace tessarel
