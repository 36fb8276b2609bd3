/*
 * Builds the single POST that asks for a record to be made, bounds it in size and time, and hands
 * it to the client.
 */
#include "app/services/records/record_summarize_request.h"

#include <utility>

#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/json_request.h"
#include "shared/src/config/config.h"

namespace tessarel {
namespace {

// The longest summarise answer read.
constexpr std::size_t kRecordSummarizeMaxReplyBytes = 1024 * 1024;

}  // namespace

platform::Future<platform::HttpRawResponse> sendRecordSummarize(HttpClientWrapper& client, const Json& body,
                                                                platform::CancellationToken cancellation) {
  // The body is serialised here, before the call returns, so the caller need not keep `body` alive
  // while the request runs.
  platform::HttpRequest request = jsonRequest("POST", Config::goRestUrl() + kRecordSummarizePath, body.dump());
  request.maxBodyBytes = kRecordSummarizeMaxReplyBytes;
  // The limit covers reading the body as well as waiting for the headers. The message spells out
  // the 60 seconds, so it must change along with kRecordSummarizeTimeLimit.
  return client.sendOnce(std::move(request), {.timeLimit = kRecordSummarizeTimeLimit,
                                              .scope = platform::HttpTimeLimitScope::wholeResponse,
                                              .cancellation = std::move(cancellation),
                                              .timeoutMessage = "Summarize timed out after 60s"});
}

}  // namespace tessarel
