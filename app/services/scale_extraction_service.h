#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/services/scale_extraction_result.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// Has the backend read the drawing scale off one PDF page. One attempt on the signed-in user's client
// (HttpClientWrapper::sendOnce): its access token as the one header, no token refresh, a time limit on the Clock.
// Nothing is logged here; the caller logs a failure. Holds no state; main loop only.
class ScaleExtractionService {
 public:
  static constexpr std::chrono::seconds kTimeLimit{120};
  // A real answer is a few hundred bytes.
  static constexpr std::size_t kMaxReplyBytes = 256 * 1024;

  // POST "<REST base>/go-api/assessment/<assessment>/file/<file>/page/<page>/extract-scale" without a body, both
  // ids encoded as path segments; `pageNumber` counts from 1. A 2xx answer whose "success" is true gives the
  // result. Failures: ApiError with the answer's "error" text, or "Scale extraction failed" without one; ApiError
  // "Scale extraction failed: <status> - <body>" (the body's start) with the code "HTTP_<status>" for another
  // status; the decoders' errors for an answer that is no such object; TimeoutError after kTimeLimit; the transport's
  // errors. Cancelling `cancel` ends it with CancelledError.
  [[nodiscard]] platform::Future<ScaleExtractionResult> extractScale(std::shared_ptr<HttpClientWrapper> client,
                                                                     std::string assessmentId, std::string fileId,
                                                                     std::int64_t pageNumber,
                                                                     platform::CancellationToken cancel = {}) const;
};

}  // namespace tessarel
