#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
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

namespace tessarel::platform {

// Request header fields in the order they are sent.
using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;
// Response header fields: lower-case names, repeated fields joined with ",".
using HttpHeaderMap = std::map<std::string, std::string>;

// A slice of a file sent as a request body.
struct HttpFileBody {
  std::filesystem::path path;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// The one request shape of every client. The URL's path is sent exactly as written (escapes and dot segments kept),
// so that what a signature covers is what goes on the wire.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaderList headers;
  // The bound of every whole body when the caller states none.
  static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{64} * 1024 * 1024;

  // Sent as is; none sends no body.
  std::optional<std::string> body;
  // The longest body read whole (every answer of send(), a download's answer that is no 2xx), whatever its
  // Content-Type: past it the read stops, the connection is dropped and the call fails with ReplyTooLargeError.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
  // Sent in place of `body`, read from the disk as it goes out, so that memory does not grow with its size. A file
  // that cannot be opened fails the call with std::system_error.
  std::optional<HttpFileBody> bodyFile;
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

// The one success check of every answer: any 2xx, whatever its body (204 without content included), is a success.
[[nodiscard]] constexpr bool isSuccessStatus(int statusCode) { return statusCode >= 200 && statusCode < 300; }

// An answer whose body is still arriving. `chunks` is a single-subscription stream of the body as the server
// writes it; it ends when the body ends or `abort` fires, and carries an error when the connection fails.
struct HttpStreamedResponse {
  int statusCode = 0;
  HttpHeaderMap headers;
  Stream<std::string> chunks;
  CancellationToken abort;
};

// What differs between the clients of the transport; the defaults are those of the backend's REST client.
struct HttpTransportOptions {
  // Redirects within the request's origin are followed; off, every 3xx is the answer (signed requests, passwords).
  bool followRedirects = true;
  // Compressed answers are decoded; off, bodies arrive as stored (object storage).
  bool decodeContent = true;
};

// The one HTTP transport of the application: one SoupSession with pooled connections (connecting limited to 15 s,
// kept-alive connections closed after 30 s idle, no cookie jar) and the two ways every client sends through it.
// Redirects are followed only within the request's origin (scheme, host and port), at most kMaxRedirects times, so
// that a bearer token never reaches another host; a redirect elsewhere is answered as the 3xx it is.
//
// A whole answer's body is read into one buffer, sized up front by its Content-Length and never longer than the
// request's maxBodyBytes; a download's goes to its file chunk by chunk as it arrives, so that memory does not grow
// with the body.
//
// Failures: a time limit that elapses fails with TimeoutError(`timeoutMessage`), a connection that does not open
// within 15 s with a GlibError of G_IO_ERROR_TIMED_OUT, an abort through the caller's token (or close()) with
// CancelledError, a body read whole that is longer than its bound with ReplyTooLargeError, other transport failures
// with GlibError. Time limits run on Clock::current().
//
// Main loop only. Requests under way keep the session alive; close() aborts them and forgets the session, and the
// next request creates a new one.
class HttpTransport {
 public:
  static constexpr std::chrono::seconds kConnectTimeout{15};
  static constexpr std::chrono::seconds kIdleTimeout{30};
  static constexpr int kMaxRedirects = 5;
  // An open event stream holds its connection for as long as it runs (each chat session, the notifications, an
  // assessment's changes), so the toolkit's default of two a host would leave none for requests.
  static constexpr int kMaxConnectionsPerHost = 32;
  static constexpr int kMaxConnections = 64;

  explicit HttpTransport(HttpTransportOptions options = {});
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // The whole answer, or a failure when `limit` (none: no limit) elapses first, over the scope given.
  [[nodiscard]] Future<HttpRawResponse> send(HttpRequest request, std::optional<std::chrono::milliseconds> limit,
                                             HttpTimeLimitScope scope, CancellationToken abort = {},
                                             std::string timeoutMessage = "Request timed out");
  // As send(), but a 2xx body goes to `destination` as it arrives (see DownloadFile): on success the file holds the
  // whole body and the answer's body is empty; any other status leaves the file alone and brings its body as send()
  // does. A body cut short fails with GlibError, a failed write with FileWriteError; a failure leaves `destination`
  // as it was.
  [[nodiscard]] Future<HttpRawResponse> download(HttpRequest request, std::filesystem::path destination,
                                                 std::optional<std::chrono::milliseconds> limit,
                                                 HttpTimeLimitScope scope, CancellationToken abort = {},
                                                 std::string timeoutMessage = "Request timed out");
  // The head within `limit`; the body streams afterwards without a limit until `abort` fires.
  [[nodiscard]] Future<HttpStreamedResponse> open(HttpRequest request, std::chrono::milliseconds limit,
                                                  CancellationToken abort, std::string timeoutMessage);

  void close();
  [[nodiscard]] bool isOpen() const { return session_ != nullptr; }
  // The current session, created when there is none. Borrowed.
  [[nodiscard]] SoupSession* session();

 private:
  HttpTransportOptions options_;
  SoupSession* session_ = nullptr;
};

}  // namespace tessarel::platform
