/*
 * Sends single HTTP requests as coroutines, each owning what it needs while it waits. The
 * signed-in path first fetches the session's token, then builds the headers and passes the request
 * to sendPlainHttpRequest, which plainHttpPost also uses with the caller's own headers.
 */
#include "shared/src/models/plain_http_request.h"

#include "shared/src/models/identity_session.h"

namespace tessarel {

// The JSON content type is set even when the request has no body.
HttpHeaderList plainBearerHeaders(std::string_view accessToken) {
  return {{"Authorization", "Bearer " + std::string(accessToken)}, {"Content-Type", "application/json"}};
}

platform::Future<HttpRawResponse> sendPlainHttpRequest(HttpRequestSpec request) {
  // The transport lives in this frame until the answer is in: destroying it would abort the request.
  HttpTransport transport;
  platform::Future<HttpRawResponse> sending =
      transport.send(std::move(request), kPlainRequestTimeLimit, HttpTimeLimitScope::wholeResponse);
  co_return co_await sending;
}

platform::Future<std::string> signedInAccessToken() {
  // The shared pointer in this frame keeps the session alive until the token arrives, even if
  // another session is installed meanwhile.
  const std::shared_ptr<IdentitySession> session = currentIdentitySession();
  platform::Future<std::string> fetching = session->accessToken();
  co_return co_await fetching;
}

platform::Future<HttpRawResponse> sendPlainHttpRequestAsSignedInUser(std::string method, std::string url,
                                                                     std::optional<std::string> body) {
  platform::Future<std::string> fetching = signedInAccessToken();
  // An error here leaves the coroutine before the request is built. The arguments are taken by
  // value because they are used only after this wait.
  const std::string token = co_await fetching;
  HttpRequestSpec request{.method = std::move(method),
                          .url = std::move(url),
                          .headers = plainBearerHeaders(token),
                          .body = std::move(body)};
  platform::Future<HttpRawResponse> sending = sendPlainHttpRequest(std::move(request));
  co_return co_await sending;
}

platform::Future<PlainHttpResponse> plainHttpPost(PlainHttpRequest request) {
  HttpRequestSpec spec{
      .method = "POST", .url = std::move(request.url), .headers = std::move(request.headers), .body = request.body};
  platform::Future<HttpRawResponse> sending = sendPlainHttpRequest(std::move(spec));
  // A status such as 404 arrives as an ordinary answer; the caller must check statusCode.
  const HttpRawResponse response = co_await sending;
  PlainHttpResponse answer{.statusCode = response.statusCode, .body = response.body};
  co_return answer;
}

}  // namespace tessarel
