#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/http/http_transport.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class Assessment;

// Copying an assessment for the signed-in user. The backend's duplication endpoint is called through a plain
// HTTP POST (no retry, no token refresh, no time limit, no error mapping), so the transport is handed in.

// Sends one request and answers its status and body; transport failures are thrown.
using PlainHttpPost = std::function<platform::Future<platform::HttpRawResponse>(platform::HttpRequest request)>;

// POST `baseUrl` + "/go-api/dgraph/duplicate-assessment/<userId>/<assessment id>" with the plain call's headers
// (plainBearerHeaders: the bearer token and the JSON content type) and {"copyLineItems": ...}. The ids are
// percent-encoded as path segments.
[[nodiscard]] platform::HttpRequest duplicateAssessmentRequest(const Assessment& assessment, std::string_view baseUrl,
                                                               std::string_view accessToken, bool copyLineItems,
                                                               std::string_view userId);

// The answer's JSON on any 2xx (null for an empty body; a body that is no JSON is a FormatError); any other status
// throws ApiError "Failed to duplicate assessment: HTTP <status> (<n> bytes)", with the code "HTTP_<status>" and the
// whole body as its details.
[[nodiscard]] Json readDuplicateAssessmentResponse(const platform::HttpRawResponse& response);

// Both of the above around `post`, with the environment's REST base URL. Nothing changes locally; the
// request is built before the first suspension, so the assessment need not outlive the call.
[[nodiscard]] platform::Future<Json> duplicateAssessment(const Assessment& assessment, std::string accessToken,
                                                         bool copyLineItems, std::string userId, PlainHttpPost post);

}  // namespace tessarel
