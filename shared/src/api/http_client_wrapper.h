#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/http/http_transport.h"
#include "platform/http/multipart_form.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/http_response.h"
#include "shared/src/api/retry_config.h"
#include "shared/src/api/sticky_cookies.h"

namespace tessarel {

// Answers an access token, or none when there is none to give.
using TokenFunction = std::function<platform::Future<std::optional<std::string>>()>;

// An open event-stream request. The caller checks the status and listens to the body; close() aborts the request
// and ends the body stream, as does destroying the connection. Closing twice is harmless. Main loop only.
class HttpStreamingConnection {
 public:
  // `abort` is the scope whose token the request was opened with.
  HttpStreamingConnection(platform::HttpStreamedResponse response, std::unique_ptr<platform::CancellationScope> abort)
      : response_(std::move(response)), abort_(std::move(abort)) {}

  [[nodiscard]] const platform::HttpStreamedResponse& response() const { return response_; }
  [[nodiscard]] int statusCode() const { return response_.statusCode; }
  // The body's chunks as the server writes them; single subscription.
  [[nodiscard]] const platform::Stream<std::string>& body() const { return response_.chunks; }
  // Fired once by close() (or by the client when the request failed).
  [[nodiscard]] const platform::CancellationToken& abortTrigger() const { return response_.abort; }

  void close();
  [[nodiscard]] bool isClosed() const { return closed_; }

 private:
  platform::HttpStreamedResponse response_;
  std::unique_ptr<platform::CancellationScope> abort_;
  bool closed_ = false;
};

// One file part of a multipart upload.
using MultipartFile = platform::MultipartFormFile;

// Called afresh for every attempt, so every attempt uploads freshly read contents.
using MultipartFilesBuilder = std::function<std::vector<MultipartFile>()>;

// The bounds of a one-attempt call (HttpClientWrapper::sendOnce, sendUnsigned).
struct OnceLimits {
  std::chrono::milliseconds timeLimit = std::chrono::seconds(30);
  platform::HttpTimeLimitScope scope = platform::HttpTimeLimitScope::wholeResponse;
  platform::CancellationToken cancellation;
  // The TimeoutError's message.
  std::string timeoutMessage = "Request timed out";
};

// The one authenticated client for the backend's REST calls. Every request carries "Authorization: Bearer
// <token>" and "Content-Type: application/json" and the load balancer's stickiness cookies, is bounded by a time
// limit, maps every non-2xx status to an ApiError and runs under the retry rule, whose hook refreshes the token
// after a "TOKEN_EXPIRED" failure. A POST or PATCH (multipart uploads too) is repeated only when it surely did no
// work: no connection was made, or the backend turned it away (429, 503, an expired token). A 429 is repeated on
// every method, after the wait its "Retry-After" asks for. Every reply is bounded by kMaxReplyBytes. Callers pass
// absolute URLs, built with encodePathSegment / encodeQueryValue.
//
// One instance per signed-in user (HttpClientController owns it). Main loop only. Calls under way keep what they
// use alive, so the client may be destroyed (or disposed) while they run: they then fail. A call given a
// cancellation token stops when it is cancelled, on the wire and between attempts, and fails with CancelledError,
// which is never retried.
class HttpClientWrapper {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(30);
  static constexpr std::chrono::milliseconds kMultipartTimeout = std::chrono::seconds(300);
  static constexpr std::chrono::milliseconds kStreamHeadTimeout = std::chrono::seconds(30);
  // A reply longer than this, whatever its type, fails (ReplyTooLargeError) without being read further.
  static constexpr std::size_t kMaxReplyBytes = std::size_t{64} * 1024 * 1024;

  HttpClientWrapper(TokenFunction tokenGetter, TokenFunction tokenRefresher, bool enableLogging = false);
  ~HttpClientWrapper();
  HttpClientWrapper(const HttpClientWrapper&) = delete;
  HttpClientWrapper& operator=(const HttpClientWrapper&) = delete;

  // `body`: none sends no body, a JSON text value is sent verbatim, any other value as its JSON text. The operation
  // name labels the call in code only.
  [[nodiscard]] platform::Future<HttpResponse> get(std::string url, std::string operationName = {},
                                                   RetryConfig retryConfig = {},
                                                   std::optional<std::chrono::milliseconds> timeout = {},
                                                   platform::CancellationToken cancellation = {});
  [[nodiscard]] platform::Future<HttpResponse> post(std::string url, std::optional<Json> body = {},
                                                    std::string operationName = {}, RetryConfig retryConfig = {},
                                                    std::optional<std::chrono::milliseconds> timeout = {},
                                                    platform::CancellationToken cancellation = {});
  // The retry rule and time limit come after the token, so that the callers giving only a token stay as they are.
  [[nodiscard]] platform::Future<HttpResponse> put(std::string url, std::string operationName,
                                                   std::optional<Json> body = {},
                                                   platform::CancellationToken cancellation = {},
                                                   RetryConfig retryConfig = {},
                                                   std::optional<std::chrono::milliseconds> timeout = {});
  // Any value but a JSON text is sent as JSON text, so no data sends "null".
  [[nodiscard]] platform::Future<HttpResponse> patch(std::string url, Json data, std::string operationName = {},
                                                     platform::CancellationToken cancellation = {});
  [[nodiscard]] platform::Future<HttpResponse> delete_(std::string url, std::optional<Json> body = {},
                                                       std::string operationName = {}, RetryConfig retryConfig = {},
                                                       platform::CancellationToken cancellation = {});

  // Opens an event stream: the head within 30 s, no retry. The caller sets its own headers ("Accept",
  // "Cache-Control", "Last-Event-ID", ...); the client sets "Authorization" and adds the sticky cookies unless
  // "Cookie" is set. 401 and 403 fail with AuthenticationError "SSE
  // authentication failed" ("TOKEN_EXPIRED", details "HTTP <status>"); every other status gives a connection.
  [[nodiscard]] platform::Future<std::shared_ptr<HttpStreamingConnection>> openStreamingConnection(
      platform::HttpRequest request);
  // Posts the files as multipart/form-data under the default retry rule and token refresh; the head within 300 s.
  // Sends only "Authorization" (no JSON content type, no sticky cookies).
  [[nodiscard]] platform::Future<HttpResponse> multipartPost(std::string url, MultipartFilesBuilder filesBuilder,
                                                             platform::CancellationToken cancellation = {});
  // A JSON post the caller can abort: the head within 30 s, no retry, no status mapping. An abort fails with
  // CancelledError, a time-out with TimeoutError, a transport failure with GlibError, all unconverted.
  [[nodiscard]] platform::Future<HttpResponse> postAbortable(std::string url, platform::CancellationToken abortTrigger,
                                                             std::string jsonBody);

  // One attempt of `request` with "Authorization: Bearer <token>" in place of any the caller set, for the calls
  // whose callers read every status themselves: no retry, no token refresh, no sticky cookies (none sent, none
  // kept), no status mapping, so the answer comes with whatever status it has. The token is the one the other calls
  // send (accessToken()); when there is none its failure passes through and nothing is sent. Fails with TimeoutError
  // past `limits`, GlibError for a transport failure, CancelledError once the limits' token is cancelled.
  [[nodiscard]] platform::Future<platform::HttpRawResponse> sendOnce(platform::HttpRequest request,
                                                                     OnceLimits limits = {});
  // As sendOnce without a user, for addresses that must never see the user's token (a presigned link, an image a
  // document names) or that a visitor reads: only the caller's headers go out. Needs no client; a transport of its
  // own lives until the answer is in.
  [[nodiscard]] static platform::Future<platform::HttpRawResponse> sendUnsigned(platform::HttpRequest request,
                                                                                OnceLimits limits = {});

  // Closes the platform client and its connections; the token and the sticky cookies stay, and the next request
  // opens a new platform client.
  void dispose();

  [[nodiscard]] const std::optional<std::string>& currentToken() const;
  // The access token the next request would send, fetched through the getter when missing or about to expire; fails
  // with ApiError "NO_TOKEN" when there is none.
  [[nodiscard]] platform::Future<std::string> accessToken();
  // The owner pushes a newer token in.
  void setCurrentToken(std::optional<std::string> token);
  [[nodiscard]] bool enableLogging() const { return enableLogging_; }
  // Whether a platform client is open now.
  [[nodiscard]] bool hasPlatformClient() const;

  // The error for a non-2xx status (null for 2xx), as the status mapping of the backend's answers says; a 429
  // carries the wait its "Retry-After" asks for.
  [[nodiscard]] static std::exception_ptr handleResponseError(const HttpResponse& response);
  // The human-readable message of an error body: the trimmed text, or the first "error", "message", "detail" or
  // "error_description" text found in its JSON, else `fallback`.
  [[nodiscard]] static std::string messageFromBody(const std::string& body, const std::string& fallback);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  bool enableLogging_;
};

}  // namespace tessarel
