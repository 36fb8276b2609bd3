#pragma once

#include <memory>
#include <optional>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

class S3Object;

// Picks, checks and stores PDF documents. Stateless; main loop only.
class DocumentUploadService {
 public:
  // Stores the file by hash as "application/pdf" with a record; a failure is a std::runtime_error "Error uploading
  // PDF: " and its text, a cancellation through `cancellation` a CancelledError.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> uploadPdf(
      PlatformFile file, platform::CancellationToken cancellation = {});
  // The extension is "pdf" in any case.
  [[nodiscard]] static bool isPdfFile(const PlatformFile& file);
  // The picked PDF, or none when cancelled; a failure is a std::runtime_error "Failed to pick PDF file: " ...
  [[nodiscard]] static platform::Future<std::optional<PlatformFile>> pickPdfFile(
      platform::FileSelectorClient& selector);
};

}  // namespace tessarel
