#include "app/services/pdf_thumbnail_persistence.h"

#include <deque>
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
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/storage/base_upload_service.h"

namespace tessarel {
namespace {

// One set for the process: two views of one file never upload and attach at once.
std::set<std::string>& persistingFileIds() {
  static std::set<std::string> ids;
  return ids;
}

// The files attached here: a listing read before the attach still shows the file without its thumbnail, and each
// new view of it would otherwise upload and attach the same picture again.
std::set<std::string>& attachedFileIds() {
  static std::set<std::string> ids;
  return ids;
}

// At most three pages render at once: a gallery page of forty drawings would otherwise hold forty documents and
// their pages in memory together.
constexpr int kMaxRenders = 3;

struct RenderSlots {
  int taken = 0;
  std::deque<platform::Completer<void>> waiting;
};

RenderSlots& renderSlots() {
  static RenderSlots slots;
  return slots;
}

platform::Future<void> takeRenderSlot() {
  RenderSlots& slots = renderSlots();
  if (slots.taken < kMaxRenders) {
    ++slots.taken;
    return platform::Future<void>::ready();
  }
  platform::Completer<void> turn;
  slots.waiting.push_back(turn);
  return turn.future();
}

// A freed slot passes straight to the render that waited longest.
void releaseRenderSlot() {
  RenderSlots& slots = renderSlots();
  if (slots.waiting.empty()) {
    --slots.taken;
    return;
  }
  platform::Completer<void> next = std::move(slots.waiting.front());
  slots.waiting.pop_front();
  next.complete();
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

void PdfThumbnailPersistence::forgetAttachedFiles() { attachedFileIds().clear(); }

bool PdfThumbnailPersistence::isPersisting(const std::string& fileId) { return persistingFileIds().contains(fileId); }

platform::Future<PdfThumbnailPersistence::Result> PdfThumbnailPersistence::renderAndPersist(
    std::string fileId, std::shared_ptr<S3Object> document) {
  platform::Future<void> waiting = takeRenderSlot();
  co_await waiting;
  std::optional<Bytes> png;
  try {
    const PdfPageService service;
    platform::Future<std::optional<Bytes>> rendering = service.renderPageToImage(std::move(document));
    png = co_await rendering;
  } catch (...) {
    releaseRenderSlot();
    throw;
  }
  releaseRenderSlot();
  Result result;
  if (!png || png->empty()) co_return result;
  result.rendered = std::make_shared<const Bytes>(std::move(*png));
  platform::Future<std::shared_ptr<S3Object>> persisting = persist(std::move(fileId), result.rendered);
  result.persisted = co_await persisting;
  co_return result;
}

platform::Future<std::shared_ptr<S3Object>> PdfThumbnailPersistence::persist(std::string fileId,
                                                                             std::shared_ptr<const Bytes> png) {
  if (fileId.empty() || isPersisting(fileId) || attachedFileIds().contains(fileId)) co_return nullptr;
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
      attachedFileIds().insert(fileId);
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
