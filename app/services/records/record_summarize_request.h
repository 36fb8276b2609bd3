#pragma once

#include <chrono>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/http/http_transport.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;

inline constexpr const char* kRecordSummarizePath = "/go-api/records/summarize";
inline constexpr std::chrono::seconds kRecordSummarizeTimeLimit{60};

// POST "/go-api/records/summarize" with `body`, which asks the backend to make a record of audio already stored. One
// attempt on the signed-in user's client (HttpClientWrapper::sendOnce): its token, no retry, no token refresh; the
// whole answer within 60 s ("Summarize timed out after 60s"), at most 1 MiB of it, its status unmapped.
[[nodiscard]] platform::Future<platform::HttpRawResponse> sendRecordSummarize(HttpClientWrapper& client,
                                                                              const Json& body,
                                                                              platform::CancellationToken cancellation);

}  // namespace tessarel
