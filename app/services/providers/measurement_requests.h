#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/scale_extraction_result.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/retry_config.h"
#include "shared/src/models/pdf_page_summary.h"

namespace tessarel {

class HttpClientWrapper;
class ImageMeasurementResult;
class PDFPage;

namespace platform {
class ProviderContainer;
}

namespace measurement_requests {

// The single requests that the measurement views (the document viewer, image measuring and their saves) send for
// pages, their scales and measurement results. Each reads the signed-in user's client from `container` before its
// first wait and gives the backend's answer, failing as the client fails; without a container it fails with "no
// signed-in session". The container outlives the requests; the views and their saves own the futures and show the
// outcome. Main loop only.

using Results = std::vector<std::shared_ptr<ImageMeasurementResult>>;

// The page's record by its number; none when it has none.
[[nodiscard]] platform::Future<std::optional<PdfPageSummary>> lookUpPage(platform::ProviderContainer* container,
                                                                         std::string assessmentId, std::string fileId,
                                                                         int pageNumber);
// The page's record by its number as the backend's reply body (none when empty), sent under `retry` and `timeout`.
[[nodiscard]] platform::Future<std::optional<Json>> readPageReply(platform::ProviderContainer* container,
                                                                  std::string assessmentId, std::string fileId,
                                                                  int pageNumber, std::string operation,
                                                                  RetryConfig retry, std::chrono::milliseconds timeout,
                                                                  platform::CancellationToken cancellation);
[[nodiscard]] platform::Future<PDFPage> fetchPage(platform::ProviderContainer* container, std::string pageId);
// Creates a page record from `body`; gives it as the backend stored it.
[[nodiscard]] platform::Future<PDFPage> createPage(platform::ProviderContainer* container, Json body);
// The URL of a page's scale, which names its save.
[[nodiscard]] std::string pageScaleUrl(const std::string& assessmentId, const std::string& fileId, int pageNumber);
// PUTs `body` (the drawing scale) to the page's `scaleUrl`.
[[nodiscard]] platform::Future<void> putPageScale(platform::ProviderContainer* container, std::string scaleUrl,
                                                  std::string operation, Json body, RetryConfig retry,
                                                  std::optional<std::chrono::milliseconds> timeout);

// Has the backend read the drawing scale off the page (ScaleExtractionService::extractScale).
[[nodiscard]] platform::Future<ScaleExtractionResult> extractScale(platform::ProviderContainer* container,
                                                                   std::string assessmentId, std::string fileId,
                                                                   int pageNumber, platform::CancellationToken cancel);

// The measurement results of a photo.
[[nodiscard]] platform::Future<Results> listImageResults(platform::ProviderContainer* container, std::string imageId);
// Creates a result from `body`; gives it as the backend stored it.
[[nodiscard]] platform::Future<ImageMeasurementResult> createResult(platform::ProviderContainer* container, Json body);
// PATCHes `body` onto the result; gives it as the backend stored it.
[[nodiscard]] platform::Future<ImageMeasurementResult> updateResult(platform::ProviderContainer* container,
                                                                    std::string resultId, Json body);
// The result, or none when it is gone.
[[nodiscard]] platform::Future<std::optional<ImageMeasurementResult>> findResult(platform::ProviderContainer* container,
                                                                                 std::string resultId);
[[nodiscard]] platform::Future<void> deleteResult(platform::ProviderContainer* container, std::string resultId);
// Asks the agent to measure the photo; only the given values are sent.
[[nodiscard]] platform::Future<void> triggerMeasurementAnalysis(platform::ProviderContainer* container,
                                                                std::string imageId,
                                                                std::optional<std::string> scaleReference,
                                                                std::optional<std::string> userPrompt);
[[nodiscard]] platform::Future<void> updateAnnotation(platform::ProviderContainer* container, std::string annotationId,
                                                      Json body);
[[nodiscard]] platform::Future<void> deleteAnnotation(platform::ProviderContainer* container, std::string annotationId);

}  // namespace measurement_requests
}  // namespace tessarel
