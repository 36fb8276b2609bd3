/*
 * Carries files from the picker into an assessment and turns them into chat attachments. Picking
 * hands its files to the upload, which resolves the assessment id, stores each file's content,
 * registers it as an image or a document, and only then publishes the change and reports the
 * outcome. The view's cancellation token is checked again after awaits, since the view may go
 * while a request runs. A failure of one file stays within its loop step, while a cancellation
 * leaves the whole flow.
 */
#include "app/services/chat/assessment_chat_upload_flow.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "app/services/api/assessment_files_api.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/api/assessments_api.h"
#include "app/services/chat/assessment_chat_upload.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/file_upload_service.h"

namespace tessarel {
namespace {

std::string failureText(const std::exception_ptr& failure) { return describeException(failure).text; }

// Gives "pdf" for "Plan.PDF" and an empty string for a name without a dot; the result selects the
// content type of the upload.
std::string lowerExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : lowerText(std::string_view(name).substr(dot + 1));
}

// The id of the assessment as the workspace of the mode holds it, else as the backend has it; none when neither.
platform::Future<std::optional<std::string>> resolveAssessmentId(AssessmentChatContext context,
                                                                 AssessmentChatView view) {
  // Each mode keeps its assessment in a different controller, so the mode decides which one is
  // read. This reads the present state and does not wait for a load.
  const std::shared_ptr<Assessment> loaded =
      context.mode == ChatPanelMode::document
          ? view.ref.read(tenderAssessmentControllerProvider(context.assessmentId)).assessment
          : view.ref.read(assessmentDetailControllerProvider(context.assessmentId)).assessment;
  // A workspace that has not loaded, or whose assessment has no id, falls through to the request
  // below.
  if (loaded && loaded->id) co_return loaded->id;
  try {
    auto clientLoad = view.ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::optional<Assessment>> fetching =
        AssessmentsApi(client).getAssessment(context.assessmentId, view.gone);
    const std::optional<Assessment> fetched = co_await fetching;
    if (fetched && fetched->id) co_return fetched->id;
  } catch (...) {
    // A cancellation must pass on, or the caller would take it for an assessment that cannot be
    // resolved. Other errors, including a failed client load, end as no id.
    if (platform::isCancellation(std::current_exception())) throw;
  }
  co_return std::nullopt;
}

// Sends a new document for indexing; a failure only warns, as the backend indexes it again later.
platform::Future<void> indexDocument(const AssessmentChatContext& context, AssessmentChatView view,
                                     std::shared_ptr<HttpClientWrapper> client, std::string assessmentId,
                                     std::string fileId) {
  try {
    // Document mode indexes through its workspace controller, primary mode calls the service
    // directly with the view's token.
    if (context.mode == ChatPanelMode::document) {
      platform::Future<void> indexing =
          view.ref.container().notifier(tenderAssessmentControllerProvider(assessmentId)).indexFile(fileId);
      co_await indexing;
    } else {
      platform::Future<void> indexing = FileUploadService::indexFile(assessmentId, client, fileId, view.gone);
      co_await indexing;
    }
  } catch (...) {
    // Rethrown so that the upload loop stops; any other failure is swallowed after the warning,
    // and the document still counts as uploaded.
    if (platform::isCancellation(std::current_exception())) throw;
    const std::string text = failureText(std::current_exception());
    logWarning(context.mode == ChatPanelMode::document ? kIndexingFailedLog + fileId + ": " + text
                                                       : kAssessmentChatIndexingFailedLog + fileId + ": " + text);
  }
}

}  // namespace

platform::Future<std::vector<ChatAttachment>> pickAndUploadAssessmentChatFiles(AssessmentChatContext context,
                                                                               platform::FileSelectorClient& selector,
                                                                               AssessmentChatView view) {
  std::vector<PlatformFile> files;
  if (context.mode == ChatPanelMode::document) {
    platform::Future<UploadFileFilterResult<PlatformFile>> picking = SupportedFilePicker::pickFiles(selector);
    UploadFileFilterResult<PlatformFile> picked = co_await picking;
    // Checked before the toast, because the view that would show it may have gone while the picker
    // was open.
    if (view.gone.isCancelled()) co_return std::vector<ChatAttachment>{};
    if (!picked.rejected.empty()) view.toast(ChatNotifyLevel::warning, picked.rejectionMessage());
    // Rejected files only cause the warning; the accepted ones of the same pick still go up.
    files = std::move(picked.accepted);
  } else {
    platform::Future<std::vector<PlatformFile>> picking =
        FilePickerLock::pickFiles(selector, PickFilesOptions{.type = PickerFileType::image});
    files = co_await picking;
  }
  // Covers a dismissed picker, a pick with every file rejected, and a view that went while the
  // image picker was open.
  if (files.empty() || view.gone.isCancelled()) co_return std::vector<ChatAttachment>{};
  platform::Future<std::vector<ChatAttachment>> uploading =
      uploadAssessmentChatFiles(std::move(context), std::move(files), std::move(view));
  co_return co_await uploading;
}

platform::Future<std::vector<ChatAttachment>> uploadAssessmentChatFiles(AssessmentChatContext context,
                                                                        std::vector<PlatformFile> files,
                                                                        AssessmentChatView view) {
  // Context and view are copied here, not moved, since the loop and the refresh below still need
  // both.
  platform::Future<std::optional<std::string>> resolving = resolveAssessmentId(context, view);
  const std::optional<std::string> assessmentId = co_await resolving;
  // Comes before the id check, so a view that has gone ends as cancelled and logs no resolve
  // error.
  if (view.gone.isCancelled()) throw platform::CancelledError();
  if (!assessmentId) {
    logError(kAssessmentChatUnresolvedLog);
    co_return std::vector<ChatAttachment>{};
  }
  auto clientLoad = view.ref.future(httpClientProvider);
  // Awaited outside the per-file try: without a client the whole upload fails before any content
  // is sent.
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;

  std::vector<std::shared_ptr<AssessmentImage>> createdImages;
  std::size_t uploaded = 0;
  std::optional<std::string> lastError;
  for (const PlatformFile& file : files) {
    const bool isImage = isAssessmentChatImageName(file.name());
    // The try covers storing, registering and indexing of one file, so a failure in one step skips
    // the rest for that file and the loop goes on.
    try {
      platform::Future<std::shared_ptr<S3Object>> storing = BaseUploadService::uploadToS3(
          file, BaseUploadService::getContentType(lowerExtensionOf(file.name())), nullptr, view.gone);
      const std::shared_ptr<S3Object> stored = co_await storing;
      const std::string objectId = stored->id.value_or("");
      if (isImage) {
        platform::Future<AssessmentImage> creating =
            AssessmentImagesApi(client).create(assessmentChatImageRecord(file.name(), objectId, *assessmentId));
        AssessmentImage created = co_await creating;
        // The create request is not given the token, so a view that went meanwhile is noticed only
        // here. The record exists by then, but the flow still ends as cancelled.
        if (view.gone.isCancelled()) throw platform::CancelledError();
        // Kept in creation order, on which the choice of the first image of a name relies.
        createdImages.push_back(std::make_shared<AssessmentImage>(std::move(created)));
      } else {
        platform::Future<AssessmentFile> creating =
            AssessmentFilesApi(client).create(*assessmentId, assessmentChatFileRecord(file.name(), objectId));
        const AssessmentFile created = co_await creating;
        if (view.gone.isCancelled()) throw platform::CancelledError();
        platform::Future<void> indexing = indexDocument(context, view, client, *assessmentId, created.id.value_or(""));
        co_await indexing;
      }
      // Reached only once the record exists, so content that was stored but not registered is not
      // counted.
      ++uploaded;
    } catch (...) {
      // Any error after the view has gone counts as the end of the flow, whatever its type, so it
      // is neither logged nor kept as a failure.
      if (platform::isCancellation(std::current_exception()) || view.gone.isCancelled()) throw;
      // A later failure replaces an earlier one. If files 1 and 3 of three fail, uploaded is 1 and
      // the toast carries the text of file 3, while the log has both.
      lastError = failureText(std::current_exception());
      logError(kAssessmentChatUploadFailedLog + file.name() + ": " + *lastError);
    }
  }
  if (view.gone.isCancelled()) throw platform::CancelledError();

  // Published even when every file failed.
  platform::publishChange(view.ref.container(), {record_kinds::assessmentFiles, *assessmentId});
  // Document mode skips this step, and so does a run that created no image.
  if (context.mode == ChatPanelMode::primary && !createdImages.empty()) {
    view.ref.container().notifier(assessmentDetailControllerProvider(*assessmentId)).addUploadedImages(createdImages);
  }
  for (const auto& [level, message] : assessmentChatUploadToasts(uploaded, lastError)) view.toast(level, message);

  std::vector<std::shared_ptr<AssessmentFile>> listed;
  // The pointer is null while the provider holds no list. Documents then get no attachment,
  // whereas images still do, as they come from createdImages.
  if (const AssessmentFilesData* data = view.ref.read(assessmentFilesProvider(*assessmentId)).value()) {
    listed = data->files;
  }
  std::vector<std::string> names;
  for (const PlatformFile& file : files) names.push_back(file.name());
  co_return assessmentChatAttachments(names, createdImages, listed);
}

}  // namespace tessarel
