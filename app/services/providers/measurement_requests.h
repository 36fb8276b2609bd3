#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
// pages, their scales and measurement results. Each reads the client from `client` first and gives the backend's
// answer, failing as the client fails; an empty source fails with "no signed-in session". The views and their saves
// own the futures and show the outcome. Main loop only.

// Gives the signed-in user's HTTP client.
using ClientSource = std::function<platform::Future<std::shared_ptr<HttpClientWrapper>>()>;
using Results = std::vector<std::shared_ptr<ImageMeasurementResult>>;

// The signed-in client of `container`, read each time the source is called; `container` outlives the source.
[[nodiscard]] ClientSource signedInClient(platform::ProviderContainer& container);
// The client that `client` gives; failing when it is empty.
[[nodiscard]] platform::Future<std::shared_ptr<HttpClientWrapper>> connect(const ClientSource& client);

// The page's record by its number; none when it has none.
[[nodiscard]] platform::Future<std::optional<PdfPageSummary>> lookUpPage(const ClientSource& client,
                                                                         std::string assessmentId, std::string fileId,
                                                                         int pageNumber);
// The page's record by its number as the backend's reply body (none when empty), sent under `retry` and `timeout`.
[[nodiscard]] platform::Future<std::optional<Json>> readPageReply(const ClientSource& client, std::string assessmentId,
                                                                  std::string fileId, int pageNumber,
                                                                  std::string operation, RetryConfig retry,
                                                                  std::chrono::milliseconds timeout,
                                                                  platform::CancellationToken cancellation);
[[nodiscard]] platform::Future<PDFPage> fetchPage(const ClientSource& client, std::string pageId);
// Creates a page record from `body`; gives it as the backend stored it.
[[nodiscard]] platform::Future<PDFPage> createPage(const ClientSource& client, Json body);
// The URL of a page's scale, which names its save.
[[nodiscard]] std::string pageScaleUrl(const std::string& assessmentId, const std::string& fileId, int pageNumber);
// PUTs `body` (the drawing scale) to the page's `scaleUrl`.
[[nodiscard]] platform::Future<void> putPageScale(const ClientSource& client, std::string scaleUrl,
                                                  std::string operation, Json body, RetryConfig retry,
                                                  std::optional<std::chrono::milliseconds> timeout);

// The measurement results of a photo.
[[nodiscard]] platform::Future<Results> listImageResults(const ClientSource& client, std::string imageId);
// Creates a result from `body`; gives it as the backend stored it.
[[nodiscard]] platform::Future<ImageMeasurementResult> createResult(const ClientSource& client, Json body);
// PATCHes `body` onto the result; gives it as the backend stored it.
[[nodiscard]] platform::Future<ImageMeasurementResult> updateResult(const ClientSource& client, std::string resultId,
                                                                    Json body);
// The result, or none when it is gone.
[[nodiscard]] platform::Future<std::optional<ImageMeasurementResult>> findResult(const ClientSource& client,
                                                                                 std::string resultId);
[[nodiscard]] platform::Future<void> deleteResult(const ClientSource& client, std::string resultId);
// Asks the agent to measure the photo; only the given values are sent.
[[nodiscard]] platform::Future<void> triggerMeasurementAnalysis(const ClientSource& client, std::string imageId,
                                                                std::optional<std::string> scaleReference,
                                                                std::optional<std::string> userPrompt);
[[nodiscard]] platform::Future<void> updateAnnotation(const ClientSource& client, std::string annotationId, Json body);
[[nodiscard]] platform::Future<void> deleteAnnotation(const ClientSource& client, std::string annotationId);

}  // namespace measurement_requests
}  // namespace tessarel
