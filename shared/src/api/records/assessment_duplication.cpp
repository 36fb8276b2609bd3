/*
 * Builds the duplication request, passes it to the sender it was given and reads the answer as
 * JSON or an ApiError. The work is split so that the assessment is read in a plain function, while
 * the coroutine that waits owns only the finished request and the sender.
 */
#include "shared/src/api/records/assessment_duplication.h"

#include <string>

#include "platform/http/url_encoding.h"
#include "shared/src/api/json_request.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The sender is held by value, so its captured state outlives the request it is running.
platform::Future<Json> sendDuplication(platform::HttpRequest request, DuplicationPost post) {
  platform::Future<platform::HttpRawResponse> sending = post(std::move(request));
  const platform::HttpRawResponse response = co_await sending;
  co_return readDuplicateAssessmentResponse(response);
}

}  // namespace

platform::HttpRequest duplicateAssessmentRequest(const Assessment& assessment, std::string_view baseUrl,
                                                 bool copyLineItems, std::string_view userId) {
  // Encoding each id keeps it a single path segment: "a/b" becomes "a%2Fb" and adds no path level.
  return jsonRequest("POST",
                     std::string(baseUrl) + "/go-api/dgraph/duplicate-assessment/" +
                         platform::encodePathSegment(userId) + "/" +
                         platform::encodePathSegment(assessment.id.value_or("")),
                     Json{{"copyLineItems", copyLineItems}}.dump());
}

Json readDuplicateAssessmentResponse(const platform::HttpRawResponse& response) {
  const int status = response.statusCode;
  // A body of whitespace alone counts as empty and gives JSON null; parsing it would fail.
  if (platform::isSuccessStatus(status)) {
    // A 2xx is never a failure, an answer without a body (204) included.
    if (trimText(response.body).empty()) return Json();
    return parseJson(response.body);
  }
  // Every status outside the success range ends here, a redirect the sender hands back included;
  // 409 gives the code "HTTP_409".
  throw ApiError("Failed to duplicate assessment: " + refusalText(status, response.body),
                 "HTTP_" + std::to_string(status), response.body);
}

platform::Future<Json> duplicateAssessment(const Assessment& assessment, bool copyLineItems, std::string userId,
                                           DuplicationPost post) {
  return sendDuplication(duplicateAssessmentRequest(assessment, Config::goRestUrl(), copyLineItems, userId),
                         std::move(post));
}

}  // namespace tessarel
