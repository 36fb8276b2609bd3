#include "app/services/pdf_thumbnail_persistence.h"

#include <set>
#include <utility>

#include "app/services/api/assessment_files_api.h"
#include "app/services/pdf_page_service.h"
#include "platform/async/cancellation.h"
#include "platform/state/global_provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/utils/files/file_type_utils.h"

namespace tessarel {
namespace {

// One set for the process: two views of one file never upload and attach at once.
std::set<std::string>& persistingFileIds() {
  static std::set<std::string> ids;
  return ids;
}

}  // namespace

std::shared_ptr<S3Object> PdfThumbnailPersistence::renderableDocument(const AssessmentFile& file) {
  if (!file.file) return nullptr;
  switch (FileTypeUtils::detect(file.name, file.file->contentType, file.file->key)) {
    case SupportedFileType::pdf:
      return file.file;
    case SupportedFileType::cad:
      return file.previewFile;
    default:
      return nullptr;
  }
}

bool PdfThumbnailPersistence::isPersisting(const std::string& fileId) { return persistingFileIds().contains(fileId); }

platform::Future<PdfThumbnailPersistence::Result> PdfThumbnailPersistence::renderAndPersist(
    std::string fileId, std::shared_ptr<S3Object> document) {
  const PdfPageService service;
  platform::Future<std::optional<Bytes>> rendering = service.renderPageToImage(std::move(document));
  std::optional<Bytes> png = co_await rendering;
  Result result;
  if (!png || png->empty()) co_return result;
  result.rendered = std::make_shared<const Bytes>(std::move(*png));
  platform::Future<std::shared_ptr<S3Object>> persisting = persist(std::move(fileId), result.rendered);
  result.persisted = co_await persisting;
  co_return result;
}

platform::Future<std::shared_ptr<S3Object>> PdfThumbnailPersistence::persist(std::string fileId,
                                                                              std::shared_ptr<const Bytes> png) {
  if (fileId.empty() || isPersisting(fileId)) co_return nullptr;
  persistingFileIds().insert(fileId);
  std::shared_ptr<S3Object> persisted;
  try {
    platform::Future<std::shared_ptr<S3Object>> uploading = BaseUploadService::uploadBytesToS3(*png, "image/png");
    std::shared_ptr<S3Object> uploaded = co_await uploading;
    // Without the application's container (a view shown on its own) there is no client to attach with.
    if (platform::globalProviderContainer() != nullptr) {
      platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
      std::shared_ptr<HttpClientWrapper> client = co_await reading;
      AssessmentFilesApi api(std::move(client));
      platform::Future<AssessmentFile> attaching = api.updateThumbnail(fileId, uploaded->id.value_or(""));
      const AssessmentFile updated = co_await attaching;
      persisted = updated.thumbnail ? updated.thumbnail : uploaded;
    }
  } catch (const platform::CancelledError&) {
    persistingFileIds().erase(fileId);
    throw;
  } catch (...) {
    logWarning("Failed to persist generated PDF thumbnail for " + fileId + ": " +
               describeException(std::current_exception()).text);
  }
  persistingFileIds().erase(fileId);
  co_return persisted;
}

}  // namespace tessarel
