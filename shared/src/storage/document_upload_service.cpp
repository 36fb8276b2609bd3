/*
 * Wraps the shared upload and file dialog for PDF files, adding its own wording to failures. Each
 * co_await sits inside its try block, since a future returned unawaited would carry its failure
 * past the handlers.
 */
#include "shared/src/storage/document_upload_service.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/files/error_text.h"

namespace tessarel {

using platform::Future;

Future<std::shared_ptr<S3Object>> DocumentUploadService::uploadPdf(PlatformFile file,
                                                                   platform::CancellationToken cancellation) {
  try {
    Future<std::shared_ptr<S3Object>> uploading =
        BaseUploadService::uploadToS3(file, "application/pdf", nullptr, std::move(cancellation));
    co_return co_await uploading;
  } catch (const platform::CancelledError&) {
    // Caught ahead of the catch-all so that a cancellation keeps its type and callers can tell it
    // from a failure.
    throw;
  } catch (...) {
    throw std::runtime_error("Error uploading PDF: " + errorText(std::current_exception()));
  }
}

bool DocumentUploadService::isPdfFile(const PlatformFile& file) {
  return BaseUploadService::isFileTypeAllowed(file, {"pdf"});
}

Future<std::optional<PlatformFile>> DocumentUploadService::pickPdfFile(platform::FileSelectorClient& selector) {
  try {
    Future<std::vector<PlatformFile>> picking = BaseUploadService::pickFiles(selector);
    std::vector<PlatformFile> files = co_await picking;
    // A dialog closed without a choice gives an empty list, on which front() would be undefined.
    if (files.empty()) co_return std::nullopt;
    co_return files.front();
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    throw std::runtime_error("Failed to pick PDF file: " + errorText(std::current_exception()));
  }
}

}  // namespace tessarel
