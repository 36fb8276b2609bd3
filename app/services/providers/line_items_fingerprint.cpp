#include "app/services/providers/line_items_fingerprint.h"

#include <memory>
#include <stdexcept>

#include "app/services/api/api_reply.h"
#include "platform/http/url_encoding.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<LineItemsFingerprint> fetchLineItemsFingerprint(platform::Ref ref, std::string assessmentId) {
  auto clientLoad = ref.future(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<HttpResponse> fetching = client->get(
      goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + "/line-items-fingerprint"),
      "getLineItemsFingerprint");
  const HttpResponse response = co_await fetching;
  if (response.statusCode() != 200) {
    const std::string message = kFingerprintFetchFailedLog + std::to_string(response.statusCode());
    logError(message);
    throw std::runtime_error(message);
  }
  const Json body = replyObject(response, "reply");
  co_return LineItemsFingerprint{.count = readTruncatedInt(body, "count").value_or(0),
                                 .totalCost = readDouble(body, "totalCost").value_or(0)};
}

}  // namespace tessarel
