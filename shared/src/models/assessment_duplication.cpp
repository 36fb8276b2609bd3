/*
 * Asks the backend to duplicate an assessment and returns the JSON it answers with. The request is
 * built first, a coroutine then sends it through the post function supplied by the caller, and the
 * response is checked and parsed once it arrives.
 */
#include "shared/src/models/assessment_duplication.h"

#include <stdexcept>

#include "platform/http/url_encoding.h"
#include "shared/src/config/config.h"
#include "shared/src/models/assessment.h"

namespace tessarel {

namespace {

// Both parameters are taken by value so that they live in the coroutine frame across the
// suspension; references could dangle once the caller has returned.
platform::Future<Json> sendDuplication(platform::HttpRequest request, PlainHttpPost post) {
  platform::Future<platform::HttpRawResponse> sending = post(std::move(request));
  const platform::HttpRawResponse response = co_await sending;
  co_return readDuplicateAssessmentResponse(response);
}

}  // namespace

platform::HttpRequest duplicateAssessmentRequest(const Assessment& assessment, std::string_view baseUrl,
                                                 std::string_view accessToken, bool copyLineItems,
                                                 std::string_view userId) {
  platform::HttpRequest request;
  request.method = "POST";
  // Encoding keeps an id containing a slash within its own path segment. The user's id comes
  // before the assessment's.
  request.url = std::string(baseUrl) + "/go-api/dgraph/duplicate-assessment/" + platform::encodePathSegment(userId) +
                "/" + platform::encodePathSegment(assessment.id.value_or(""));
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + std::string(accessToken)}};
  request.body = Json{{"copyLineItems", copyLineItems}}.dump();
  return request;
}

Json readDuplicateAssessmentResponse(const platform::HttpRawResponse& response) {
  // Only 200 is accepted, so even a 201 throws, with the response body in the message.
  if (response.statusCode != 200) throw std::runtime_error("Failed to duplicate assessment: " + response.body);
  return parseJson(response.body);
}

platform::Future<Json> duplicateAssessment(const Assessment& assessment, std::string accessToken, bool copyLineItems,
                                           std::string userId, PlainHttpPost post) {
  // The request is complete before the coroutine is entered, so the assessment need not outlive
  // this call.
  return sendDuplication(
      duplicateAssessmentRequest(assessment, Config::goRestUrl(), accessToken, copyLineItems, userId), std::move(post));
}

}  // namespace tessarel
