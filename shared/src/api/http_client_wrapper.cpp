/*
 * Sends HTTP calls with a bearer token and turns error statuses into typed exceptions. The
 * wrapper's methods are thin: they hand a shared Core, holding the token, cookies and transport,
 * to free coroutines that do the work. A retried call obtains a token, sends, reads the answer and
 * throws on an error status; ApiRetry then runs the refresh hook, so the next attempt picks up the
 * new token from Core. Streams, abortable posts and one-attempt calls use the same token but skip
 * that retry loop.
 */
#include "shared/src/api/http_client_wrapper.h"

#include <strings.h>

#include <algorithm>

#include "shared/src/api/api_retry.h"
#include "shared/src/api/json_request.h"
#include "shared/src/api/jwt_utils.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

using platform::CancellationToken;
using platform::Future;

// Held by shared_ptr so that a coroutine waiting on the network still has its token and transport
// after the wrapper is gone. State that a waiting call reads or changes belongs here, not in the
// wrapper.
struct HttpClientWrapper::Core {
  // Asked before a request when the token is missing or stale; the refresher is asked only after
  // an answer failed with TOKEN_EXPIRED.
  TokenFunction tokenGetter;
  TokenFunction tokenRefresher;
  std::optional<std::string> token;
  StickyCookies stickyCookies;
  platform::HttpTransport transport;
  // The expiry of `token`, read once per token rather than before every request.
  std::optional<std::string> expiryOf;
  std::optional<JwtUtils::TimePoint> tokenExpiry;
  // The refresh under way, shared by every call that finds its token expired meanwhile.
  std::optional<Future<void>> refreshing;

  // The cached expiry is keyed by the token's value, so code that assigns `token` need not reset
  // anything: the next check sees the difference and reads the new expiry.
  [[nodiscard]] bool tokenIsFresh() {
    if (!token) return false;
    if (expiryOf != token) {
      expiryOf = token;
      tokenExpiry = JwtUtils::getExpirationTime(token);
    }
    return !JwtUtils::isExpiryPassed(tokenExpiry);
  }

  void storeCookies(const platform::HttpHeaderMap& headers) {
    if (const auto found = headers.find("set-cookie"); found != headers.end()) stickyCookies.storeFrom(found->second);
  }
};

namespace {

using Core = HttpClientWrapper::Core;
// The token a call's latest attempt sent.
using SentToken = std::shared_ptr<std::string>;

constexpr std::chrono::milliseconds kAbortableHeadTimeout = std::chrono::seconds(30);

// Header names are case-insensitive in HTTP, so "cookie" and "COOKIE" both match "Cookie".
bool sameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The current token, fetched through the getter when it is missing or about to expire.
Future<std::string> obtainToken(std::shared_ptr<Core> core) {
  // The getter's answer replaces the old token even when it is none, and the call then fails with
  // NO_TOKEN. If the getter throws, the old token stays and the exception reaches the caller.
  if (!core->tokenIsFresh()) {
    Future<std::optional<std::string>> fetching = core->tokenGetter();
    core->token = co_await fetching;
  }
  if (!core->token) throw ApiError("No authentication token available", "NO_TOKEN");
  // Returns a copy, because another call may replace the shared token while this one is still
  // waiting for its answer.
  co_return *core->token;
}

void addStickyCookieHeader(const Core& core, platform::HttpHeaderList& headers) {
  // A cookie header set by the caller wins as a whole; the sticky cookies are not merged into it.
  const bool callerCookie =
      std::any_of(headers.begin(), headers.end(), [](const auto& field) { return sameName(field.first, "Cookie"); });
  if (callerCookie) return;
  if (auto cookie = core.stickyCookies.cookieHeader()) headers.emplace_back("Cookie", std::move(*cookie));
}

platform::HttpHeaderList jsonHeaders(const Core& core, const std::string& token) {
  platform::HttpHeaderList headers{{"Authorization", "Bearer " + token}, {"Content-Type", kJsonContentType}};
  addStickyCookieHeader(core, headers);
  return headers;
}

// A JSON string holding abc goes out as the three bytes abc without quotes, while the object
// {"a":1} goes out as its dump. A JSON null becomes the text null, which differs from no body at
// all.
std::optional<std::string> bodyText(const std::optional<Json>& body) {
  if (!body) return std::nullopt;
  if (body->is_string()) return body->get<std::string>();
  return body->dump();
}

// The answer as the client reads it. The status decides what it means, so an error body whose bytes do not fit its
// charset only loses its text.
HttpResponse readAnswer(Core& core, platform::HttpRawResponse raw) {
  // Cookies are kept before the status is looked at, so an error answer can also move the client
  // to another sticky cookie.
  core.storeCookies(raw.headers);
  if (!platform::isSuccessStatus(raw.statusCode)) {
    const auto type = raw.headers.find("content-type");
    if (!bodyTextIsValid(raw.body, type != raw.headers.end() ? std::optional(type->second) : std::nullopt)) {
      // With the text gone, messageFromBody falls back to its fixed text: a 400 with undecodable
      // bytes reads "Invalid request" instead of failing on the charset.
      raw.body.clear();
    }
  }
  return HttpResponse(std::move(raw));
}

// One try of a retried call. The parameters are taken by value because they must live in the
// coroutine's frame across its waits. The token is written to `sent` before the request goes out,
// so the retry hook knows which token the failed try used.
Future<HttpResponse> attempt(std::shared_ptr<Core> core, std::string method, std::string url,
                             std::optional<std::string> body, std::chrono::milliseconds timeout,
                             CancellationToken cancellation, SentToken sent) {
  Future<std::string> fetching = obtainToken(core);
  const std::string token = co_await fetching;
  *sent = token;
  // The token fetch is not given the cancellation token, so a cancel that came during that wait is
  // noticed here, before anything is sent.
  cancellation.throwIfCancelled();
  platform::HttpRequest request{std::move(method), std::move(url), jsonHeaders(*core, token), std::move(body),
                                HttpClientWrapper::kMaxReplyBytes};
  Future<platform::HttpRawResponse> sending =
      core->transport.send(std::move(request), timeout, platform::HttpTimeLimitScope::wholeResponse, cancellation);
  platform::HttpRawResponse raw = co_await sending;
  HttpResponse response = readAnswer(*core, std::move(raw));
  // ApiRetry learns of a bad status only through an exception, so a response returned from here
  // has a success status.
  if (std::exception_ptr error = HttpClientWrapper::handleResponseError(response)) std::rethrow_exception(error);
  co_return response;
}

// Does not pass on the refresher's exception: the calls sharing this refresh go on to their next
// attempt instead of failing with the refresher's error. A refresher that answers none does clear
// the token, and the next attempt then asks the getter.
Future<void> runRefresh(std::shared_ptr<Core> core) {
  try {
    Future<std::optional<std::string>> refreshing = core->tokenRefresher();
    core->token = co_await refreshing;
  } catch (...) {
    logWarning("❌ Failed to refresh token: " + describeException(std::current_exception()).text);
  }
  // Runs after success and failure alike; without it later expiries would wait on this finished
  // refresh and never start a new one.
  core->refreshing.reset();
}

// The retry hook: an expired token is replaced before the next attempt, once for all the calls that sent it; a
// failed refresh leaves the token as it was and lets the next attempt decide.
Future<void> refreshAfterFailure(std::shared_ptr<Core> core, std::shared_ptr<const ApiError> error, SentToken sent) {
  // handleResponseError gives this code to a 401 only. A 403 arrives as FORBIDDEN and leaves the
  // token alone, since a new token would not grant the missing right.
  if (!dynamic_cast<const AuthenticationError*>(error.get()) || error->code() != "TOKEN_EXPIRED") co_return;
  // Another call replaced the token since this one sent it.
  if (core->token && *core->token != *sent) co_return;
  // Say calls A and B both sent token T1 and both got a 401. A starts the refresh and B finds it
  // here and waits for it; a call C whose 401 arrives after T2 was stored has already returned
  // above and simply retries with T2.
  if (!core->refreshing) {
    Future<void> started = runRefresh(core);
    // A refresh that finished without waiting has already run its reset, so storing it now would
    // leave a finished refresh in place for good.
    if (started.isReady()) co_return;
    core->refreshing = started;
  }
  // Waits on a copy, because runRefresh empties the shared optional before its waiters resume.
  Future<void> shared = *core->refreshing;
  co_await shared;
}

// `sent` must be the same pointer the attempts write to, so that the hook sees the token of the
// latest attempt and not of the first.
RetryHook refreshHook(const std::shared_ptr<Core>& core, const SentToken& sent) {
  return [core, sent](std::shared_ptr<const ApiError> error, int) {
    return refreshAfterFailure(core, std::move(error), sent);
  };
}

// Compares exactly, so methods must be passed in upper case, as the callers here do.
bool isIdempotent(const std::string& method) { return method != "POST" && method != "PATCH"; }

Future<HttpResponse> withRetries(const std::shared_ptr<Core>& core, std::string method, std::string url,
                                 std::optional<std::string> body, RetryConfig config, std::chrono::milliseconds timeout,
                                 CancellationToken cancellation) {
  // A caller can switch repeats off for a GET but cannot switch them on for a POST: true with
  // "POST" still gives false.
  config.idempotent = config.idempotent && isIdempotent(method);
  auto sent = std::make_shared<std::string>();
  // May run several times, so the captured method, URL and body are copied into each attempt and
  // never moved out.
  std::function<Future<HttpResponse>()> operation = [core, method = std::move(method), url = std::move(url),
                                                     body = std::move(body), timeout, cancellation, sent] {
    return attempt(core, method, url, body, timeout, cancellation, sent);
  };
  return ApiRetry::withRetry<HttpResponse>(std::move(operation), config, refreshHook(core, sent), cancellation);
}

// Opens the stream with a single try. No refresh hook is attached, so a rejected token is reported
// to the caller, who decides whether to open again.
Future<std::shared_ptr<HttpStreamingConnection>> openStream(std::shared_ptr<Core> core, platform::HttpRequest request) {
  Future<std::string> fetching = obtainToken(core);
  const std::string token = co_await fetching;
  platform::HttpHeaderList headers;
  // Drops the caller's Authorization in whatever case it is written, so that the request carries
  // exactly one, the current token's.
  for (auto& field : request.headers) {
    if (!sameName(field.first, "Authorization")) headers.push_back(std::move(field));
  }
  headers.emplace_back("Authorization", "Bearer " + token);
  addStickyCookieHeader(*core, headers);
  // This scope outlives the opening: it moves into the connection, whose close() cancels it to end
  // a body still being read.
  auto trigger = std::make_unique<platform::CancellationScope>();
  Future<platform::HttpStreamedResponse> opening = core->transport.open(
      platform::HttpRequest{request.method, request.url, std::move(headers), request.body},
      HttpClientWrapper::kStreamHeadTimeout, trigger->token(), "Streaming request timed out after 30s");
  platform::HttpStreamedResponse response = co_await opening;
  core->storeCookies(response.headers);
  // Here a 403 counts as TOKEN_EXPIRED too, unlike in handleResponseError. The request is
  // cancelled first because no connection object will be made to close it.
  if (response.statusCode == 401 || response.statusCode == 403) {
    trigger->cancel();
    throw AuthenticationError("SSE authentication failed", "TOKEN_EXPIRED",
                              "HTTP " + std::to_string(response.statusCode));
  }
  co_return std::make_shared<HttpStreamingConnection>(std::move(response), std::move(trigger));
}

// Differs from attempt() in building its body itself and in limiting the time to the response head
// rather than the whole answer. Cookies in the reply are still stored, though none are sent.
Future<HttpResponse> multipartAttempt(std::shared_ptr<Core> core, std::string url, MultipartFilesBuilder filesBuilder,
                                      CancellationToken cancellation, SentToken sent) {
  Future<std::string> fetching = obtainToken(core);
  const std::string token = co_await fetching;
  *sent = token;
  cancellation.throwIfCancelled();
  // The files are read only after the token wait and the cancel check, so a cancelled call reads
  // nothing. The content type names the boundary used inside this very body, so the two must be
  // sent together.
  auto [body, contentType] = platform::encodeMultipartForm({}, filesBuilder());
  platform::HttpRequest request{"POST",
                                std::move(url),
                                {{"Authorization", "Bearer " + token}, {"Content-Type", contentType}},
                                std::move(body),
                                HttpClientWrapper::kMaxReplyBytes};
  Future<platform::HttpRawResponse> sending = core->transport.send(
      std::move(request), HttpClientWrapper::kMultipartTimeout, platform::HttpTimeLimitScope::head, cancellation);
  platform::HttpRawResponse raw = co_await sending;
  HttpResponse response = readAnswer(*core, std::move(raw));
  if (std::exception_ptr error = HttpClientWrapper::handleResponseError(response)) std::rethrow_exception(error);
  co_return response;
}

Future<HttpResponse> abortablePost(std::shared_ptr<Core> core, std::string url, CancellationToken abortTrigger,
                                   std::string jsonBody) {
  Future<std::string> fetching = obtainToken(core);
  const std::string token = co_await fetching;
  platform::HttpRequest request{"POST", std::move(url), jsonHeaders(*core, token), std::move(jsonBody),
                                HttpClientWrapper::kMaxReplyBytes};
  Future<platform::HttpRawResponse> sending =
      core->transport.send(std::move(request), kAbortableHeadTimeout, platform::HttpTimeLimitScope::head, abortTrigger);
  platform::HttpRawResponse raw = co_await sending;
  // The status is not turned into an exception: a 401 comes back as a plain response and starts no
  // token refresh.
  co_return readAnswer(*core, std::move(raw));
}

// Returns the raw answer without going through readAnswer, which is why no cookie is stored and an
// error body keeps its bytes whatever their charset.
Future<platform::HttpRawResponse> signedOnce(std::shared_ptr<Core> core, platform::HttpRequest request,
                                             OnceLimits limits) {
  Future<std::string> fetching = obtainToken(core);
  const std::string token = co_await fetching;
  limits.cancellation.throwIfCancelled();
  std::erase_if(request.headers, [](const auto& field) { return sameName(field.first, "Authorization"); });
  request.headers.emplace(request.headers.begin(), "Authorization", "Bearer " + token);
  Future<platform::HttpRawResponse> sending = core->transport.send(
      std::move(request), limits.timeLimit, limits.scope, std::move(limits.cancellation), limits.timeoutMessage);
  co_return co_await sending;
}

// Takes no Core, so neither the user's token nor the cookies can reach this request.
Future<platform::HttpRawResponse> unsignedOnce(platform::HttpRequest request, OnceLimits limits) {
  // The transport lives in this frame until the answer is in: destroying it would abort the request.
  platform::HttpTransport transport;
  Future<platform::HttpRawResponse> sending = transport.send(std::move(request), limits.timeLimit, limits.scope,
                                                             std::move(limits.cancellation), limits.timeoutMessage);
  co_return co_await sending;
}

// Searches depth first and gives the first text that is not blank. Numbers, booleans and null give
// none, and so does a blank string, which lets the search move on to the next element or key.
std::optional<std::string> extractMessage(const Json& value) {
  if (value.is_string()) {
    std::string text(trimText(value.get_ref<const std::string&>()));
    if (text.empty()) return std::nullopt;
    return text;
  }
  if (value.is_array()) {
    for (const auto& element : value) {
      if (auto message = extractMessage(element)) return message;
    }
    return std::nullopt;
  }
  if (value.is_object()) {
    // The order of this list decides, not the order in the body:
    // {"message":"Busy","error":{"detail":" Quota "}} gives "Quota", because "error" is searched
    // to its end before "message" is tried.
    for (const char* key : {"error", "message", "detail", "error_description"}) {
      const auto found = value.find(key);
      if (found == value.end()) continue;
      if (auto message = extractMessage(*found)) return message;
    }
  }
  return std::nullopt;
}

// The text form of the body's top-level "code", or "HTTP_422".
std::string unprocessableCode(const std::string& body) {
  // {"code":"LIMIT"} gives LIMIT and {"code":17} gives the text 17; a body that is not a JSON
  // object, or whose code is missing or null, gives HTTP_422.
  const std::optional<Json> decoded = parseJsonOrNone(body);
  if (!decoded || !decoded->is_object()) return "HTTP_422";
  const auto code = decoded->find("code");
  if (code == decoded->end() || code->is_null()) return "HTTP_422";
  return code->is_string() ? code->get<std::string>() : code->dump();
}

}  // namespace

void HttpStreamingConnection::close() {
  if (closed_) return;
  // Set before cancelling, so that a listener calling close() again during the cancel returns at
  // once.
  closed_ = true;
  if (abort_) abort_->cancel();
}

HttpClientWrapper::HttpClientWrapper(TokenFunction tokenGetter, TokenFunction tokenRefresher, bool enableLogging)
    : core_(std::make_shared<Core>()), enableLogging_(enableLogging) {
  core_->tokenGetter = std::move(tokenGetter);
  core_->tokenRefresher = std::move(tokenRefresher);
  (void)core_->transport.session();
}

// Calls under way share Core and would keep its transport open, so the wrapper closes it
// explicitly instead of relying on Core's destruction.
HttpClientWrapper::~HttpClientWrapper() { dispose(); }

// The time limit applies to each attempt, not to the whole call: three attempts at the default 30
// s can take 90 s, plus the token fetches and the waits between them.
Future<HttpResponse> HttpClientWrapper::get(std::string url, std::string, RetryConfig retryConfig,
                                            std::optional<std::chrono::milliseconds> timeout,
                                            CancellationToken cancellation) {
  return withRetries(core_, "GET", std::move(url), std::nullopt, retryConfig, timeout.value_or(kDefaultTimeout),
                     std::move(cancellation));
}

Future<HttpResponse> HttpClientWrapper::post(std::string url, std::optional<Json> body, std::string,
                                             RetryConfig retryConfig, std::optional<std::chrono::milliseconds> timeout,
                                             CancellationToken cancellation) {
  return withRetries(core_, "POST", std::move(url), bodyText(body), retryConfig, timeout.value_or(kDefaultTimeout),
                     std::move(cancellation));
}

Future<HttpResponse> HttpClientWrapper::put(std::string url, std::string, std::optional<Json> body,
                                            CancellationToken cancellation, RetryConfig retryConfig,
                                            std::optional<std::chrono::milliseconds> timeout) {
  return withRetries(core_, "PUT", std::move(url), bodyText(body), retryConfig, timeout.value_or(kDefaultTimeout),
                     std::move(cancellation));
}

Future<HttpResponse> HttpClientWrapper::patch(std::string url, Json data, std::string, CancellationToken cancellation) {
  return withRetries(core_, "PATCH", std::move(url), bodyText(std::optional<Json>(std::move(data))), RetryConfig{},
                     kDefaultTimeout, std::move(cancellation));
}

Future<HttpResponse> HttpClientWrapper::delete_(std::string url, std::optional<Json> body, std::string,
                                                RetryConfig retryConfig, CancellationToken cancellation) {
  return withRetries(core_, "DELETE", std::move(url), bodyText(body), retryConfig, kDefaultTimeout,
                     std::move(cancellation));
}

Future<std::shared_ptr<HttpStreamingConnection>> HttpClientWrapper::openStreamingConnection(
    platform::HttpRequest request) {
  return openStream(core_, std::move(request));
}

// Keeps its own retry operation because withRetries repeats one fixed body, while here each
// attempt calls the builder again. Being a POST, it is marked as not idempotent.
Future<HttpResponse> HttpClientWrapper::multipartPost(std::string url, MultipartFilesBuilder filesBuilder,
                                                      CancellationToken cancellation) {
  auto sent = std::make_shared<std::string>();
  std::function<Future<HttpResponse>()> operation = [core = core_, url = std::move(url),
                                                     filesBuilder = std::move(filesBuilder), cancellation, sent] {
    return multipartAttempt(core, url, filesBuilder, cancellation, sent);
  };
  return ApiRetry::withRetry<HttpResponse>(std::move(operation), RetryConfig{.idempotent = false},
                                           refreshHook(core_, sent), cancellation);
}

Future<HttpResponse> HttpClientWrapper::postAbortable(std::string url, CancellationToken abortTrigger,
                                                      std::string jsonBody) {
  return abortablePost(core_, std::move(url), std::move(abortTrigger), std::move(jsonBody));
}

Future<platform::HttpRawResponse> HttpClientWrapper::sendOnce(platform::HttpRequest request, OnceLimits limits) {
  return signedOnce(core_, std::move(request), std::move(limits));
}

Future<platform::HttpRawResponse> HttpClientWrapper::sendUnsigned(platform::HttpRequest request, OnceLimits limits) {
  return unsignedOnce(std::move(request), std::move(limits));
}

void HttpClientWrapper::dispose() { core_->transport.close(); }

platform::Future<std::string> HttpClientWrapper::accessToken() { return obtainToken(core_); }

// The reference points into Core and changes when a fetch or refresh replaces the token; copy the
// value before waiting on anything.
const std::optional<std::string>& HttpClientWrapper::currentToken() const { return core_->token; }

void HttpClientWrapper::setCurrentToken(std::optional<std::string> token) { core_->token = std::move(token); }

bool HttpClientWrapper::hasPlatformClient() const { return core_->transport.isOpen(); }

// The body travels along as the error's details in each branch, even where the message is a fixed
// text, as for 401 and 5xx. Statuses without a branch of their own end at the bottom: a 404 with
// an empty body gives the message "HTTP error 404" and the code HTTP_404.
std::exception_ptr HttpClientWrapper::handleResponseError(const HttpResponse& response) {
  const int status = response.statusCode();
  const std::string& body = response.body();
  if (platform::isSuccessStatus(status)) return nullptr;
  if (status == 401) {
    return std::make_exception_ptr(
        AuthenticationError("Authentication failed. Please login again.", "TOKEN_EXPIRED", body));
  }
  if (status == 403) {
    return std::make_exception_ptr(AuthorizationError(messageFromBody(body, "Access denied"), "FORBIDDEN", body));
  }
  if (status == 400) {
    return std::make_exception_ptr(ValidationError(messageFromBody(body, "Invalid request"), "VALIDATION_ERROR", body));
  }
  if (status == 422) {
    return std::make_exception_ptr(
        ApiError(messageFromBody(body, "Unprocessable request"), unprocessableCode(body), body));
  }
  if (status >= 500) {
    return std::make_exception_ptr(
        ServerError("Server error occurred. Please try again later.", status, "SERVER_ERROR", body));
  }
  const std::string statusText = std::to_string(status);
  std::optional<std::chrono::milliseconds> retryAfter;
  if (status == 429) {
    // Retry-After may hold a number of seconds or a date, and a date becomes a wait only when
    // compared with the current wall time. Without the header the wait stays unset.
    if (const auto asked = response.header("retry-after"))
      retryAfter = ApiRetry::serverWait(*asked, platform::Clock::current().wallMillis());
  }
  return std::make_exception_ptr(
      ApiError(messageFromBody(body, "HTTP error " + statusText), "HTTP_" + statusText, body, retryAfter));
}

// A body that is not JSON is itself the message, so "Not found" with a trailing newline gives "Not
// found". Valid JSON without a usable text, such as {"status":5}, gives the fallback rather than
// raw JSON.
std::string HttpClientWrapper::messageFromBody(const std::string& body, const std::string& fallback) {
  const std::string trimmed(trimText(body));
  if (trimmed.empty()) return fallback;
  const std::optional<Json> decoded = parseJsonOrNone(trimmed);
  if (!decoded) return trimmed;
  return extractMessage(*decoded).value_or(fallback);
}

}  // namespace tessarel
