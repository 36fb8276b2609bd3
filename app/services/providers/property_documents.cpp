/*
 * Supplies the texts and icon choice for a property's documents and runs their upload, deletion
 * and download. Uploads and deletions go through the properties notifier, while a download goes
 * through DocumentDownloadService and the file selector. Each operation runs as an inner coroutine
 * whose exception is collected by failureOf and turned into a PropertyWriteOutcome with a message
 * for the user. The picker path ends in the same upload function as a file handed over directly,
 * so both share its PDF check.
 */
#include "app/services/providers/property_documents.h"

#include <exception>
#include <utility>

#include "app/services/providers/properties_notifier.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/document_upload_service.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/files/files_downloader.h"

namespace tessarel {

std::string documentFileName(const S3Object& document) {
  // "a/b/report.pdf" gives "report.pdf"; a key that ends in "/" gives an empty name.
  const std::size_t slash = document.key.rfind('/');
  return slash == std::string::npos ? document.key : document.key.substr(slash + 1);
}

std::string documentUploadDateText(const std::optional<DateTime>& createdAt) {
  // A date whose fields cannot be worked out is treated like a missing one.
  const std::optional<LocalDateTimeFields> fields = createdAt ? dateTimeFieldsAsRead(*createdAt) : std::nullopt;
  if (!fields) return "Upload date unknown";
  return "Uploaded on " + std::string(fullMonthName(fields->month)) + " " + std::to_string(fields->day) + ", " +
         std::to_string(fields->year);
}

DocumentIconKind documentIconKind(const std::optional<std::string>& contentType) {
  if (!contentType) return DocumentIconKind::document;
  const std::string& type = *contentType;
  const auto has = [&type](const char* part) { return type.find(part) != std::string::npos; };
  // The tests run in order and the first hit wins, so moving one can change icons. Only the image
  // test is tied to the start of the type; the others match anywhere, and all are case-sensitive.
  // "application/vnd.ms-excel" passes the image and document tests unmatched and then hits
  // "excel".
  if (type.starts_with("image/")) return DocumentIconKind::image;
  if (has("pdf") || has("word") || has("document")) return DocumentIconKind::document;
  if (has("spreadsheet") || has("excel")) return DocumentIconKind::spreadsheet;
  if (has("video")) return DocumentIconKind::video;
  return DocumentIconKind::genericFile;
}

std::string documentDeletionPrompt(const S3Object& document) {
  return "Are you sure you want to delete \"" + documentFileName(document) + "\"? This action cannot be undone.";
}

platform::Future<PropertyWriteOutcome> uploadPropertyDocument(platform::ProviderContainer& container,
                                                              std::shared_ptr<Property> property, PlatformFile file) {
  // Checked before the notifier is involved, so a refused file causes no request. The picker path
  // runs through it as well.
  if (!DocumentUploadService::isPdfFile(file)) co_return PropertyWriteOutcome{false, kPdfOnlyMessage};
  // The lambda has no captures; its arguments are kept in the coroutine frame and so last through
  // the await. The container is only referenced and must outlive the upload.
  platform::Future<PropertyWriteOutcome> attempt = [](platform::ProviderContainer& container,
                                                      std::shared_ptr<Property> property,
                                                      PlatformFile file) -> platform::Future<PropertyWriteOutcome> {
    // Taken before the file is moved into the notifier's call, because the success message needs
    // it afterwards.
    const std::string name = file.name();
    platform::Future<void> adding =
        container.notifier(propertiesProvider).addDocumentToProperty(std::move(file), property);
    co_await adding;
    co_return PropertyWriteOutcome{true, "Successfully uploaded " + name};
  }(container, std::move(property), std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  co_return PropertyWriteOutcome{false, "Failed to upload document: " + describeException(failure).text};
}

platform::Future<PropertyWriteOutcome> pickAndUploadPropertyDocument(platform::ProviderContainer& container,
                                                                     platform::FileSelectorClient& selector,
                                                                     std::shared_ptr<Property> property) {
  // Picking is awaited apart from the upload so that a failing picker gives a message too, with
  // the same prefix as a failed upload.
  platform::Future<std::optional<PlatformFile>> picking = DocumentUploadService::pickPdfFile(selector);
  const std::exception_ptr failure = co_await platform::failureOf(picking);
  if (failure) co_return PropertyWriteOutcome{false, "Failed to upload document: " + describeException(failure).text};
  std::optional<PlatformFile> file = picking.get();
  // Nothing picked counts as success with an empty message, so the caller is not told of a
  // failure.
  if (!file) co_return PropertyWriteOutcome{true, {}};
  platform::Future<PropertyWriteOutcome> uploading =
      uploadPropertyDocument(container, std::move(property), std::move(*file));
  // Needs no failureOf around it, since uploadPropertyDocument already turns its own failures into
  // an outcome.
  co_return co_await uploading;
}

platform::Future<PropertyWriteOutcome> deletePropertyDocument(platform::ProviderContainer& container,
                                                              std::shared_ptr<Property> property,
                                                              std::shared_ptr<S3Object> document) {
  platform::Future<PropertyWriteOutcome> attempt =
      [](platform::ProviderContainer& container, std::shared_ptr<Property> property,
         std::shared_ptr<S3Object> document) -> platform::Future<PropertyWriteOutcome> {
    platform::Future<void> deleting = container.notifier(propertiesProvider).deleteDocument(document, property);
    co_await deleting;
    // Runs only after the deletion has completed, so a failed one leaves the list as it was.
    // Entries are matched by id and not by pointer, which also removes a separate object for the
    // same document; null entries are stepped over and stay.
    std::erase_if(property->documents, [&document](const auto& held) { return held && held->id == document->id; });
    // Still readable after the erase, because this coroutine holds its own shared pointer to the
    // document.
    co_return PropertyWriteOutcome{true, "Successfully deleted " + documentFileName(*document)};
  }(container, std::move(property), std::move(document));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  co_return PropertyWriteOutcome{false, "Failed to delete document: " + describeException(failure).text};
}

platform::Future<PropertyWriteOutcome> downloadPropertyDocument(platform::FileSelectorClient& selector,
                                                                std::shared_ptr<S3Object> document,
                                                                platform::CancellationToken owner) {
  platform::Future<PropertyWriteOutcome> attempt =
      [](platform::FileSelectorClient& selector, std::shared_ptr<S3Object> document,
         platform::CancellationToken owner) -> platform::Future<PropertyWriteOutcome> {
    // Lives in the coroutine frame, so it lasts until the awaited download has ended. The selector
    // is held by reference and must outlive the whole operation.
    DocumentDownloadService service(selector);
    platform::Future<bool> downloading = service.downloadDocument(browserDownloadSource(document, owner));
    const bool saved = co_await downloading;
    // False means the dialog was cancelled. That is no failure, so the outcome stays successful
    // and only its message is empty.
    co_return PropertyWriteOutcome{true, saved ? documentFileName(*document) + " downloaded successfully" : ""};
  }(selector, std::move(document), std::move(owner));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  // Reached only when the attempt threw; a cancelled dialog does not come here.
  co_return PropertyWriteOutcome{false, "Failed to download document: " + describeException(failure).text};
}

}  // namespace tessarel
