/*
 * Sends one request for a page's scale and turns the reply into a result or an exception. The
 * reply passes three gates in order: the HTTP status, the shape of the JSON, and the "success"
 * flag inside it. Only a reply that passes them all reaches ScaleExtractionResult::fromJson, which
 * can still reject a wrongly typed field.
 */
#include "app/services/scale_extraction_service.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {

namespace {

constexpr const char* kFailed = "Scale extraction failed";

}  // namespace

platform::Future<ScaleExtractionResult> ScaleExtractionService::extractScale(std::shared_ptr<HttpClientWrapper> client,
                                                                             std::string assessmentId,
                                                                             std::string fileId,
                                                                             std::int64_t pageNumber,
                                                                             platform::CancellationToken cancel) const {
  platform::HttpRequest request{
      .method = "POST",
      .url = Config::goRestUrl() + "/go-api/assessment/" + platform::encodePathSegment(assessmentId) + "/file/" +
             platform::encodePathSegment(fileId) + "/page/" + std::to_string(pageNumber) + "/extract-scale",
      .maxBodyBytes = kMaxReplyBytes};
  platform::Future<platform::HttpRawResponse> sending =
      client->sendOnce(std::move(request), {.timeLimit = kTimeLimit, .cancellation = std::move(cancel)});
  const platform::HttpRawResponse response = co_await sending;
  // Checked before parsing, because the body of a refusal need not be JSON; it goes into the error
  // as raw text.
  if (!platform::isSuccessStatus(response.statusCode)) {
    const std::string status = std::to_string(response.statusCode);
    throw ApiError(std::string(kFailed) + ": " + refusalText(response.statusCode, response.body), "HTTP_" + status,
                   response.body);
  }
  const Json answer = parseJson(response.body);
  const Json& object = expectObject(answer, "ScaleExtractionResult");
  // A missing "success" counts as false. So {"error": "no scale"} with status 200 throws "no
  // scale", and an empty object throws the text of kFailed.
  if (readBool(object, "success").value_or(false)) co_return ScaleExtractionResult::fromJson(object);
  throw ApiError(readString(object, "error").value_or(kFailed));
}

}  // namespace tessarel
