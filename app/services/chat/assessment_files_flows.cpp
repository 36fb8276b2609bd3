/*
 * Runs the changes to an assessment's files and images: uploading, linking, removing and deleting.
 * Each flow loads its client or API, awaits the request and then publishes the change through one
 * shared function, so the views of both the assessment's files and the user's library follow. A
 * single request that fails leaves by exception before that step, while the upload loop publishes
 * in any case, since some of its files may already be registered. Deleting an image can also end
 * in a question for the user instead of a change.
 */
#include "app/services/chat/assessment_files_flows.h"

#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "app/services/api/assessment_files_api.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/chat/assessment_chat_upload.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/base_upload_service.h"

namespace tessarel {
namespace {

std::string uploadExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : lowerText(std::string_view(name).substr(dot + 1));
}

}  // namespace

std::string imageDeleteConflictMessage(const ImageDeleteConflict& conflict,
                                       const std::optional<std::string>& currencySymbol) {
  // A missing symbol and an empty one are treated alike.
  const std::string symbol = currencySymbol && !currencySymbol->empty() ? *currencySymbol : "$";
  // Rounds to the nearest cent, since a plain cast would cut off: 19.99 * 100.0 is slightly below
  // 1999 in binary floating point and would become 1998 cents.
  const auto cents = static_cast<std::int64_t>(std::llround(conflict.totalCost * 100.0));
  return "This image has " + std::to_string(conflict.damageItemCount) + " damage item(s) and " +
         std::to_string(conflict.lineItemCount) + " line item(s) totaling " + symbol + Money::formatAmount(cents) +
         ". Deleting the image will also remove them.";
}

void assessmentFilesChanged(const platform::Ref& ref, const std::string& assessmentId) {
  platform::ProviderContainer& container = ref.container();
  // The files of an assessment are files of the user's library too.
  platform::publishChange(container, {record_kinds::userFile, ""});
  platform::publishChange(container, {record_kinds::assessmentFiles, assessmentId});
}

platform::Future<void> reloadAssessmentFiles(platform::Ref ref, std::string assessmentId) {
  // The loaded list is dropped, because the caller only needs to know when the load is complete; a
  // failed load reaches it as an exception.
  platform::Future<AssessmentFilesData> loading = ref.container().refresh(assessmentFilesProvider(assessmentId));
  (void)co_await loading;
}

platform::Future<AssessmentFilesUploads> uploadFilesToAssessment(platform::Ref ref, std::string assessmentId,
                                                                 std::vector<PlatformFile> files,
                                                                 platform::CancellationToken gone,
                                                                 std::string failureLog) {
  auto clientLoad = ref.future(httpClientProvider);
  // Outside the try, so a failed client load ends the run before any file is sent and nothing is
  // published.
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  AssessmentFilesUploads uploads;
  for (const PlatformFile& file : files) {
    // Leaves the loop rather than throwing, so that files already registered are still published
    // below. If the token fires after two of five files, the lists change for those two and then
    // the run ends as cancelled.
    if (gone.isCancelled()) break;
    try {
      platform::Future<std::shared_ptr<S3Object>> storing = BaseUploadService::uploadToS3(
          file, BaseUploadService::getContentType(uploadExtensionOf(file.name())), nullptr, gone);
      const std::shared_ptr<S3Object> stored = co_await storing;
      const std::string objectId = stored->id.value_or("");
      // The same test as in the chat upload, so a file is registered as the same kind from either
      // place.
      if (isAssessmentChatImageName(file.name())) {
        platform::Future<AssessmentImage> creating =
            AssessmentImagesApi(client).create(assessmentChatImageRecord(file.name(), objectId, assessmentId));
        (void)co_await creating;
      } else {
        platform::Future<AssessmentFile> creating =
            AssessmentFilesApi(client).create(assessmentId, assessmentChatFileRecord(file.name(), objectId));
        (void)co_await creating;
      }
      ++uploads.uploaded;
    } catch (...) {
      // Once the token has fired, an error of any type ends the loop without being logged or kept
      // as a failure.
      if (platform::isCancellation(std::current_exception()) || gone.isCancelled()) break;
      uploads.lastError = describeException(std::current_exception()).text;
      logError(failureLog + file.name() + ": " + *uploads.lastError);
    }
  }
  // Must stay ahead of the cancellation check, or views would miss files registered before the
  // token fired.
  assessmentFilesChanged(ref, assessmentId);
  if (gone.isCancelled()) throw platform::CancelledError();
  co_return uploads;
}

platform::Future<void> attachFilesToAssessment(platform::Ref ref, std::string assessmentId,
                                               std::vector<std::string> fileIds) {
  auto clientLoad = ref.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<void> attaching =
      attachExistingFilesToAssessment(assessmentId, std::move(client), std::move(fileIds));
  // A failed link throws here, so the publish below is not reached. The removal further down works
  // the same way.
  co_await attaching;
  assessmentFilesChanged(ref, assessmentId);
}

platform::Future<void> removeFileFromAssessment(platform::Ref ref, std::string assessmentId, std::string fileId) {
  auto clientLoad = ref.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<void> removing = AssessmentFilesApi(std::move(client)).deleteFile(assessmentId, std::move(fileId));
  co_await removing;
  assessmentFilesChanged(ref, assessmentId);
}

// The request goes by the image id alone; the assessment id only serves to publish the change
// afterwards.
platform::Future<std::optional<std::string>> deleteAssessmentImage(platform::Ref ref, std::string assessmentId,
                                                                   std::string imageId, bool cascade,
                                                                   std::optional<std::string> currencySymbol) {
  auto apiLoad = ref.future(assessmentImagesApiProvider);
  const std::shared_ptr<AssessmentImagesApi> api = co_await apiLoad;
  // Carries the refusal out of the catch block, so that the outcome is decided after the try by
  // whether a conflict was set and whether cascade was on.
  std::optional<ImageDeleteConflict> conflict;
  try {
    platform::Future<void> deleting = api->delete_(std::move(imageId), cascade);
    co_await deleting;
  } catch (const ImageDeleteConflictException& refused) {
    conflict = refused.conflict();
  }
  // Refused again with everything that depends on it: nothing was deleted, and there is nothing left to ask.
  if (conflict && cascade) throw ApiError(kImageCascadeDeleteRefusedText, "IMAGE_DELETE_CONFLICT");
  // Reached with a conflict only when cascade is off, as the line above has thrown otherwise.
  // Nothing was deleted, so nothing is published; a caller that gets the text can ask the user and
  // call again with cascade on.
  if (conflict) co_return imageDeleteConflictMessage(*conflict, currencySymbol);
  assessmentFilesChanged(ref, assessmentId);
  co_return std::nullopt;
}

}  // namespace tessarel
