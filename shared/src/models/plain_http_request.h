#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/future.h"
#include "shared/src/api/http_transport.h"
#include "shared/src/models/assessment_duplication.h"

namespace tessarel {

// The few backend calls that bypass the authenticated client (property members, the company invitation, the
// assessment duplication) send one plain request: the bearer token set by hand, one attempt, no token refresh, no
// cookies, no status mapping. They still get a time limit, so that a dead peer never holds a screen forever.

inline constexpr std::chrono::seconds kPlainRequestTimeLimit{30};

// "Authorization: Bearer <token>" and "Content-Type: application/json", the two headers of a plain call.
[[nodiscard]] HttpHeaderList plainBearerHeaders(std::string_view accessToken);

// Sends `request` once on a platform client of its own and answers with any status. Fails with TimeoutError when
// the whole answer has not arrived within kPlainRequestTimeLimit, with GlibError for a transport failure.
[[nodiscard]] platform::Future<HttpRawResponse> sendPlainHttpRequest(HttpRequestSpec request);

// The installed identity session's access token; its error (or StateError without a session) passes through.
[[nodiscard]] platform::Future<std::string> signedInAccessToken();

// As sendPlainHttpRequest, with the installed identity session's access token in plainBearerHeaders. The session's
// error passes through unchanged, and nothing is sent then.
[[nodiscard]] platform::Future<HttpRawResponse> sendPlainHttpRequestAsSignedInUser(std::string method, std::string url,
                                                                                   std::optional<std::string> body);

// The duplication call's transport (a PlainHttpPost): POST of the request with its own headers.
[[nodiscard]] platform::Future<PlainHttpResponse> plainHttpPost(PlainHttpRequest request);

}  // namespace tessarel
