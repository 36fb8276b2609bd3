/*
 * Sends single requests, each through a transport that lives only for that call. The signed-in
 * variant first awaits the session's token, puts it in the bearer header and then takes the same
 * path as an ordinary send, so a failed token fetch ends the call before a transport is made.
 */
#include "shared/src/api/plain_http_request.h"

#include "shared/src/api/identity_session.h"

namespace tessarel {

// The token is copied into the header, so the view need only be valid during this call.
platform::HttpHeaderList plainBearerHeaders(std::string_view accessToken) {
  return {{"Authorization", "Bearer " + std::string(accessToken)}, {"Content-Type", "application/json"}};
}

platform::Future<platform::HttpRawResponse> sendPlainHttpRequest(platform::HttpRequest request,
                                                                 std::chrono::milliseconds timeLimit,
                                                                 platform::CancellationToken cancel) {
  // The transport lives in this frame until the answer is in: destroying it would abort the request.
  platform::HttpTransport transport;
  platform::Future<platform::HttpRawResponse> sending =
      transport.send(std::move(request), timeLimit, platform::HttpTimeLimitScope::wholeResponse, std::move(cancel));
  co_return co_await sending;
}

platform::Future<platform::HttpRawResponse> downloadPlainHttpRequest(platform::HttpRequest request,
                                                                     std::filesystem::path destination) {
  // Held in the frame for the same reason as above, here until the file has been written and not
  // just until the head is in.
  platform::HttpTransport transport;
  platform::Future<platform::HttpRawResponse> sending = transport.download(
      std::move(request), std::move(destination), kPlainRequestTimeLimit, platform::HttpTimeLimitScope::head);
  co_return co_await sending;
}

platform::Future<std::string> signedInAccessToken() {
  // The local shared pointer keeps the session alive while its token is fetched, even if another
  // session is installed meanwhile.
  const std::shared_ptr<IdentitySession> session = currentIdentitySession();
  platform::Future<std::string> fetching = session->accessToken();
  co_return co_await fetching;
}

// The arguments are taken by value because the coroutine uses them only after its first
// suspension, when a caller's temporaries may be gone.
platform::Future<platform::HttpRawResponse> sendPlainHttpRequestAsSignedInUser(std::string method, std::string url,
                                                                               std::optional<std::string> body) {
  platform::Future<std::string> fetching = signedInAccessToken();
  const std::string token = co_await fetching;
  platform::HttpRequest request{.method = std::move(method),
                                .url = std::move(url),
                                .headers = plainBearerHeaders(token),
                                .body = std::move(body)};
  // The default time limit starts to count here, so time spent fetching the token is not part of
  // it.
  platform::Future<platform::HttpRawResponse> sending = sendPlainHttpRequest(std::move(request));
  co_return co_await sending;
}

}  // namespace tessarel
