#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"

typedef struct _SoupSession SoupSession;

namespace tessarel {

// Request header fields in the order they are sent.
using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;
// Response header fields: lower-case names, repeated fields joined with ",".
using HttpHeaderMap = std::map<std::string, std::string>;

struct HttpRequestSpec {
  std::string method = "GET";
  std::string url;
  HttpHeaderList headers;
  // Sent as is; none sends no body.
  std::optional<std::string> body;
};

// What a time limit of a request covers.
enum class HttpTimeLimitScope {
  wholeResponse,  // status, headers and the complete body
  head,           // status and headers; the body is read without a limit
};

// A complete answer: the raw body bytes, undecoded.
struct HttpRawResponse {
  int statusCode = 0;
  HttpHeaderMap headers;
  std::string body;
};

// An answer whose body is still arriving. `chunks` is a single-subscription stream of the body as the server
// writes it; it ends when the body ends or `abort` fires, and carries an error when the connection fails.
struct HttpStreamedResponse {
  int statusCode = 0;
  HttpHeaderMap headers;
  platform::Stream<std::string> chunks;
  platform::CancellationToken abort;
};

// The platform HTTP client: one SoupSession with pooled connections (connecting limited to 15 s, kept-alive
// connections closed after 30 s idle, compressed answers decoded, no cookie jar) and the three ways the clients
// of this folder send through it. Redirects are followed only within the request's origin (scheme, host and
// port), at most kMaxRedirects times, so that a bearer token never reaches another host; a redirect elsewhere is
// answered as the 3xx it is.
//
// Failures: a time limit that elapses fails with TimeoutError(`timeoutMessage`), a connection that does not open
// within 15 s with a GlibError of G_IO_ERROR_TIMED_OUT, an abort through the caller's token (or close()) with
// CancelledError, other transport failures with GlibError. Time limits run on Clock::current().
//
// Main loop only. Requests under way keep the session alive; close() aborts them and forgets the session, and the
// next request creates a new one.
class HttpTransport {
 public:
  static constexpr std::chrono::seconds kConnectTimeout{15};
  static constexpr std::chrono::seconds kIdleTimeout{30};
  static constexpr int kMaxRedirects = 5;

  HttpTransport();
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // The whole answer, or a failure when `limit` elapses first (over the scope given).
  [[nodiscard]] platform::Future<HttpRawResponse> send(HttpRequestSpec request, std::chrono::milliseconds limit,
                                                       HttpTimeLimitScope scope, platform::CancellationToken abort = {},
                                                       std::string timeoutMessage = "Request timed out");
  // The head within `limit`; the body streams afterwards without a limit until `abort` fires.
  [[nodiscard]] platform::Future<HttpStreamedResponse> open(HttpRequestSpec request, std::chrono::milliseconds limit,
                                                            platform::CancellationToken abort,
                                                            std::string timeoutMessage);

  void close();
  [[nodiscard]] bool isOpen() const { return session_ != nullptr; }
  // The current session, created when there is none. Borrowed.
  [[nodiscard]] SoupSession* session();

 private:
  SoupSession* session_ = nullptr;
};

}  // namespace tessarel
