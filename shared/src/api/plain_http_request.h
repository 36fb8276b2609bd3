#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/http/http_transport.h"

namespace tessarel {

// The few backend calls that bypass the authenticated client (property members, the company invitation, the
// assessment duplication) send one plain request: the bearer token set by hand, one attempt, no token refresh, no
// cookies, no status mapping. They still get a time limit, so that a dead peer never holds a screen forever.

inline constexpr std::chrono::seconds kPlainRequestTimeLimit{30};

// "Authorization: Bearer <token>" and "Content-Type: application/json", the two headers of a plain call.
[[nodiscard]] platform::HttpHeaderList plainBearerHeaders(std::string_view accessToken);

// Sends `request` once on a platform client of its own and answers with any status (the duplication call's
// PlainHttpPost). Fails with TimeoutError when the whole answer has not arrived within `timeLimit` (a call whose
// peer works longer, such as reading a drawing's scale, gives its own), with GlibError for a transport failure, with
// CancelledError once `cancel` is cancelled.
[[nodiscard]] platform::Future<platform::HttpRawResponse> sendPlainHttpRequest(
    platform::HttpRequest request, std::chrono::milliseconds timeLimit = kPlainRequestTimeLimit,
    platform::CancellationToken cancel = {});

// As sendPlainHttpRequest for a file: a 2xx body goes to `destination` as it arrives (HttpTransport::download), so
// the time limit covers the head only and the body takes as long as it needs. A cut or failed download leaves
// `destination` as it was; a failed write fails with FileWriteError.
[[nodiscard]] platform::Future<platform::HttpRawResponse> downloadPlainHttpRequest(platform::HttpRequest request,
                                                                                   std::filesystem::path destination);

// The installed identity session's access token; its error (or StateError without a session) passes through.
[[nodiscard]] platform::Future<std::string> signedInAccessToken();

// As sendPlainHttpRequest, with the installed identity session's access token in plainBearerHeaders. The session's
// error passes through unchanged, and nothing is sent then.
[[nodiscard]] platform::Future<platform::HttpRawResponse> sendPlainHttpRequestAsSignedInUser(
    std::string method, std::string url, std::optional<std::string> body);

}  // namespace tessarel
