#pragma once

#include <chrono>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/http/http_transport.h"
#include "platform/json/json_reader.h"

namespace tessarel {

inline constexpr const char* kRecordSummarizePath = "/go-api/records/summarize";
inline constexpr std::chrono::seconds kRecordSummarizeTimeLimit{60};

// POST "/go-api/records/summarize" with `body`, which asks the backend to make a record of audio already stored. Sent
// once on the caller's own transport with "Authorization: Bearer <token>" and the JSON content type set by hand;
// the whole answer within 60 s ("Summarize timed out after 60s"), at most 1 MiB of it, its status unmapped. The
// transport must outlive the call.
[[nodiscard]] platform::Future<platform::HttpRawResponse> sendRecordSummarize(platform::HttpTransport& transport,
                                                                              const std::string& token,
                                                                              const Json& body,
                                                                              platform::CancellationToken cancellation);

}  // namespace tessarel
