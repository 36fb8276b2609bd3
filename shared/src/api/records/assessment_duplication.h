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

// Copying an assessment for the signed-in user. The backend's duplication endpoint is called in one attempt (no
// retry, no token refresh, no error mapping: HttpClientWrapper::sendOnce), so the sender is handed in.

// Sends one request, signed as the user, and answers its status and body; transport failures are thrown.
using DuplicationPost = std::function<platform::Future<platform::HttpRawResponse>(platform::HttpRequest request)>;

// POST `baseUrl` + "/go-api/dgraph/duplicate-assessment/<userId>/<assessment id>" with the JSON content type and
// {"copyLineItems": ...}; the sender adds the bearer token. The ids are percent-encoded as path segments.
[[nodiscard]] platform::HttpRequest duplicateAssessmentRequest(const Assessment& assessment, std::string_view baseUrl,
                                                               bool copyLineItems, std::string_view userId);

// The answer's JSON on any 2xx (null for an empty body; a body that is no JSON is a FormatError); any other status
// throws ApiError "Failed to duplicate assessment: HTTP <status> (<n> bytes)", with the code "HTTP_<status>" and the
// whole body as its details.
[[nodiscard]] Json readDuplicateAssessmentResponse(const platform::HttpRawResponse& response);

// Both of the above around `post`, with the environment's REST base URL. Nothing changes locally; the
// request is built before the first suspension, so the assessment need not outlive the call.
[[nodiscard]] platform::Future<Json> duplicateAssessment(const Assessment& assessment, bool copyLineItems,
                                                         std::string userId, DuplicationPost post);

}  // namespace tessarel
