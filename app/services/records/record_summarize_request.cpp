#include "app/services/records/record_summarize_request.h"

#include <utility>

#include "shared/src/config/config.h"

namespace tessarel {
namespace {

// The longest summarise answer read.
constexpr std::size_t kRecordSummarizeMaxReplyBytes = 1024 * 1024;

}  // namespace

platform::Future<platform::HttpRawResponse> sendRecordSummarize(platform::HttpTransport& transport,
                                                                const std::string& token, const Json& body,
                                                                platform::CancellationToken cancellation) {
  platform::HttpRequest request{.method = "POST",
                                .url = Config::goRestUrl() + kRecordSummarizePath,
                                .headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}},
                                .body = body.dump(),
                                .maxBodyBytes = kRecordSummarizeMaxReplyBytes};
  return transport.send(std::move(request), kRecordSummarizeTimeLimit, platform::HttpTimeLimitScope::wholeResponse,
                        std::move(cancellation), "Summarize timed out after 60s");
}

}  // namespace tessarel
