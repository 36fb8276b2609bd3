#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/retry_config.h"
#include "shared/src/models/pdf_page_summary.h"

namespace tessarel {

class HttpClientWrapper;
class PDFPage;

// The backend's records of single PDF pages. Holds only the HTTP client; calls under way do not need the object.
// Main loop only.
class PdfPagesApi {
 public:
  explicit PdfPagesApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<PDFPage> getById(std::string pageId);
  [[nodiscard]] platform::Future<PDFPage> create(Json body);
  // None when the page has no record: a 404, an empty reply, or a reply without a page or its "uid". Any other
  // failure passes unchanged.
  [[nodiscard]] platform::Future<std::optional<PdfPageSummary>> getByPageNumber(std::string assessmentId,
                                                                                std::string fileId,
                                                                                std::int64_t pageNumber);
  // The reply body of the page's record by its number, as it came (none when empty); failures pass unchanged.
  [[nodiscard]] platform::Future<std::optional<Json>> getPageReply(std::string assessmentId, std::string fileId,
                                                                   std::int64_t pageNumber, std::string operation,
                                                                   RetryConfig retry, std::chrono::milliseconds timeout,
                                                                   platform::CancellationToken cancellation);
  // PUTs `body` (the drawing scale) to `scaleUrl`.
  [[nodiscard]] platform::Future<void> putScale(std::string scaleUrl, std::string operation, Json body,
                                                RetryConfig retry, std::optional<std::chrono::milliseconds> timeout);

  // The URL of the page's scale, which also names a save of it.
  [[nodiscard]] static std::string scaleUrl(std::string_view assessmentId, std::string_view fileId,
                                            std::int64_t pageNumber);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
