#include "platform/http/http_transport.h"

#include <libsoup/soup.h>
#include <strings.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/main_loop.h"
#include "platform/http/download_file.h"
#include "platform/http/file_range_stream.h"
#include "platform/http/gio_call.h"
#include "platform/http/transport_error.h"

namespace tessarel::platform {
namespace {

constexpr gsize kReadChunkBytes = 64 * 1024;

using SessionRef = std::shared_ptr<SoupSession>;
using InputRef = std::shared_ptr<GInputStream>;

SessionRef refSession(SoupSession* session) {
  return SessionRef(SOUP_SESSION(g_object_ref(session)), [](SoupSession* held) { g_object_unref(held); });
}

// One request on the wire, redirects included: its own cancellable, fired by the caller's token, the time limit
// or the connect limit, and why it fired, so that the failure can be told apart.
struct Exchange {
  CancellationScope op;
  CancellationToken::Registration callerAbort;
  Timer limitTimer;
  Timer connectTimer;
  bool connectStarted = false;
  // The time limit ends with the head of the final answer (HttpTimeLimitScope::head).
  bool limitEndsWithHead = false;
  bool timedOut = false;
  bool connectTimedOut = false;
  std::string timeoutMessage;
};

std::shared_ptr<Exchange> startExchange(std::optional<std::chrono::milliseconds> limit, const CancellationToken& abort,
                                        std::string timeoutMessage) {
  auto exchange = std::make_shared<Exchange>();
  exchange->timeoutMessage = std::move(timeoutMessage);
  std::weak_ptr<Exchange> weak = exchange;
  if (limit) {
    exchange->limitTimer = Clock::current().timer(*limit, [weak] {
      if (auto held = weak.lock()) {
        held->timedOut = true;
        held->op.cancel();
      }
    });
  }
  exchange->callerAbort = abort.onCancel([weak] {
    if (auto held = weak.lock()) held->op.cancel();
  });
  return exchange;
}

// Turns a failure of libsoup or GIO into the error this request reports.
[[noreturn]] void rethrowTranslated(const GlibError& error, const Exchange& exchange) {
  if (error.domain() == G_IO_ERROR && error.code() == G_IO_ERROR_CANCELLED) {
    if (exchange.timedOut) throw TimeoutError(exchange.timeoutMessage);
    if (exchange.connectTimedOut) throw GlibError(G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "Connection timed out");
    throw CancelledError();
  }
  throw error;
}

// libsoup's socket events for a new connection: the connect limit runs from the first event until COMPLETE.
void onNetworkEvent(SoupMessage*, GSocketClientEvent event, GIOStream*, gpointer data) {
  auto exchange = static_cast<std::weak_ptr<Exchange>*>(data)->lock();
  if (!exchange) return;
  if (event == G_SOCKET_CLIENT_COMPLETE) {
    exchange->connectTimer.cancel();
    return;
  }
  if (exchange->connectStarted) return;
  exchange->connectStarted = true;
  std::weak_ptr<Exchange> weak = exchange;
  exchange->connectTimer = Clock::current().timer(HttpTransport::kConnectTimeout, [weak] {
    if (auto held = weak.lock()) {
      held->connectTimedOut = true;
      held->op.cancel();
    }
  });
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The head of an answer that is not a redirect to follow ends a limit that covers the head only.
void onGotHeaders(SoupMessage* message, gpointer data) {
  auto exchange = static_cast<std::weak_ptr<Exchange>*>(data)->lock();
  if (exchange && !isRedirect(static_cast<int>(soup_message_get_status(message)))) exchange->limitTimer.cancel();
}

struct OpenedHead {
  int statusCode = 0;
  HttpHeaderMap headers;
  InputRef body;
};

HttpHeaderMap collectHeaders(SoupMessageHeaders* headers) {
  HttpHeaderMap collected;
  soup_message_headers_foreach(
      headers,
      +[](const char* name, const char* value, gpointer data) {
        auto& map = *static_cast<HttpHeaderMap*>(data);
        std::string key = name;
        for (char& c : key) c = static_cast<char>(g_ascii_tolower(c));
        auto [it, inserted] = map.try_emplace(key, value);
        if (!inserted) it->second += std::string(",") + value;
      },
      &collected);
  return collected;
}

// The message for the request's URL with its path exactly as written: parsing the URL text (as soup_message_new
// does) would remove dot segments ("a/./b/../c" becomes "a/c", also when written "%2E") and so name another
// resource than the one a signature covers. Split into its parts and built again with the encoded flags, the path
// is kept as it is.
SoupMessage* newMessage(const HttpRequest& request) {
  constexpr auto kFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);
  char* scheme = nullptr;
  char* userinfo = nullptr;
  char* host = nullptr;
  int port = -1;
  char* path = nullptr;
  char* query = nullptr;
  SoupMessage* message = nullptr;
  if (g_uri_split(request.url.c_str(), kFlags, &scheme, &userinfo, &host, &port, &path, &query, nullptr, nullptr) &&
      scheme != nullptr && host != nullptr) {
    GUri* uri = g_uri_build(kFlags, scheme, userinfo, host, port, *path != '\0' ? path : "/", query, nullptr);
    message = soup_message_new_from_uri(request.method.c_str(), uri);
    g_uri_unref(uri);
  }
  g_free(scheme);
  g_free(userinfo);
  g_free(host);
  g_free(path);
  g_free(query);
  if (!message) throw std::invalid_argument("Invalid request URL: " + request.url);
  return message;
}

SoupMessage* buildMessage(const HttpRequest& request, const std::shared_ptr<Exchange>& exchange) {
  InputRef fileBody;
  if (request.bodyFile) {
    fileBody = InputRef(openFileRangeStream(request.bodyFile->path, request.bodyFile->offset, request.bodyFile->length),
                        [](GInputStream* owned) { g_object_unref(owned); });
  }
  SoupMessage* message = newMessage(request);
  soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
  // The bearer is set by the clients themselves. libsoup 3.2 holds back the head of a 401 until its body ended
  // unless its authentication is present and disabled for the message, and an event stream's body never ends.
  soup_message_disable_feature(message, SOUP_TYPE_AUTH_MANAGER);
  if (fileBody) {
    soup_message_set_request_body(message, nullptr, fileBody.get(), static_cast<gssize>(request.bodyFile->length));
  } else if (request.body) {
    GBytes* bytes = g_bytes_new(request.body->data(), request.body->size());
    soup_message_set_request_body_from_bytes(message, nullptr, bytes);
    g_bytes_unref(bytes);
  }
  SoupMessageHeaders* headers = soup_message_get_request_headers(message);
  for (const auto& [name, value] : request.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  g_signal_connect_data(
      message, "network-event", G_CALLBACK(onNetworkEvent), new std::weak_ptr<Exchange>(exchange),
      +[](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<Exchange>*>(data); }, GConnectFlags(0));
  if (exchange->limitEndsWithHead) {
    g_signal_connect_data(
        message, "got-headers", G_CALLBACK(onGotHeaders), new std::weak_ptr<Exchange>(exchange),
        +[](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<Exchange>*>(data); }, GConnectFlags(0));
  }
  return message;
}

// Takes over the reference to `message`, released once the call is done.
Future<OpenedHead> sendHead(SoupSession* session, SoupMessage* message, GCancellable* cancellable) {
  std::shared_ptr<SoupMessage> held(message, [](SoupMessage* owned) { g_object_unref(owned); });
  return runGioCall<OpenedHead>(
      [&](GAsyncReadyCallback callback, gpointer data) {
        soup_session_send_async(session, message, G_PRIORITY_DEFAULT, cancellable, callback, data);
      },
      [held](GObject* source, GAsyncResult* result, GError** error) -> std::optional<OpenedHead> {
        GInputStream* body = soup_session_send_finish(SOUP_SESSION(source), result, error);
        if (!body) return std::nullopt;
        return OpenedHead{static_cast<int>(soup_message_get_status(held.get())),
                          collectHeaders(soup_message_get_response_headers(held.get())),
                          InputRef(body, [](GInputStream* owned) { g_object_unref(owned); })};
      });
}

// The next chunk of the body; empty at its end.
Future<std::string> readChunk(GInputStream* stream, GCancellable* cancellable) {
  return runGioCall<std::string>(
      [&](GAsyncReadyCallback callback, gpointer data) {
        g_input_stream_read_bytes_async(stream, kReadChunkBytes, G_PRIORITY_DEFAULT, cancellable, callback, data);
      },
      [](GObject* source, GAsyncResult* result, GError** error) -> std::optional<std::string> {
        GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, error);
        if (!bytes) return std::nullopt;
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        std::string chunk(data ? data : "", size);
        g_bytes_unref(bytes);
        return chunk;
      });
}

int effectivePort(GUri* uri) {
  const int port = g_uri_get_port(uri);
  if (port > 0) return port;
  return g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0 ? 443 : 80;
}

// The request a redirect leads to when it stays within the origin of `request`; none otherwise.
std::optional<HttpRequest> sameOriginRedirect(const HttpRequest& request, int statusCode,
                                              const HttpHeaderMap& headers) {
  const auto location = headers.find("location");
  if (location == headers.end()) return std::nullopt;
  GUri* base = g_uri_parse(request.url.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!base) return std::nullopt;
  GUri* target = g_uri_parse_relative(base, location->second.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  std::optional<HttpRequest> next;
  if (target && g_ascii_strcasecmp(g_uri_get_scheme(base), g_uri_get_scheme(target)) == 0 && g_uri_get_host(target) &&
      g_ascii_strcasecmp(g_uri_get_host(base), g_uri_get_host(target)) == 0 &&
      effectivePort(base) == effectivePort(target)) {
    next = request;
    char* text = g_uri_to_string(target);
    next->url = text;
    g_free(text);
    const bool toGet = statusCode == 303 ? request.method != "HEAD" : (statusCode <= 302 && request.method == "POST");
    if (toGet) {
      next->method = "GET";
      next->body.reset();
      next->bodyFile.reset();
    }
  }
  if (target) g_uri_unref(target);
  g_uri_unref(base);
  return next;
}

// Sends `request` hop by hop through `sendOne`, following redirects within its origin.
template <class Answer>
Future<Answer> followingRedirects(SessionRef session, HttpRequest request, std::shared_ptr<Exchange> exchange,
                                  bool followRedirects,
                                  Future<Answer> (*sendOne)(SoupSession*, SoupMessage*, GCancellable*)) {
  for (int hop = 0;; ++hop) {
    SoupMessage* message = buildMessage(request, exchange);
    Answer answer;
    try {
      Future<Answer> sending = sendOne(session.get(), message, exchange->op.token().gcancellable());
      answer = co_await sending;
    } catch (const GlibError& error) {
      rethrowTranslated(error, *exchange);
    }
    if (followRedirects && hop < HttpTransport::kMaxRedirects && isRedirect(answer.statusCode)) {
      if (auto next = sameOriginRedirect(request, answer.statusCode, answer.headers)) {
        request = std::move(*next);
        continue;
      }
    }
    co_return answer;
  }
}

std::optional<std::size_t> contentLength(const HttpHeaderMap& headers) {
  const auto length = headers.find("content-length");
  if (length == headers.end()) return std::nullopt;
  guint64 value = 0;
  if (!g_ascii_string_to_unsigned(length->second.c_str(), 10, 0, G_MAXSIZE, &value, nullptr)) return std::nullopt;
  return static_cast<std::size_t>(value);
}

// Takes each chunk of a body as it arrives; the next chunk is read once the returned future completes, and a
// failure ends the body with that failure.
using BodySink = std::function<Future<void>(std::string chunk)>;

// Reads the body chunk by chunk into `sink` until it ends. A failure of the read is translated as for the head:
// TimeoutError, CancelledError or the GlibError itself.
Future<void> pumpBody(InputRef body, std::shared_ptr<Exchange> exchange, BodySink sink) {
  for (;;) {
    std::string chunk;
    try {
      Future<std::string> reading = readChunk(body.get(), exchange->op.token().gcancellable());
      chunk = co_await reading;
    } catch (const GlibError& error) {
      rethrowTranslated(error, *exchange);
    }
    if (chunk.empty()) co_return;
    Future<void> taking = sink(std::move(chunk));
    co_await taking;
  }
}

// An answer whose head is in and whose body is still to be read.
struct OpenedAnswer {
  std::shared_ptr<Exchange> exchange;
  OpenedHead head;
  std::size_t maxBodyBytes = 0;
};

Future<OpenedAnswer> openAnswer(SessionRef session, HttpRequest request, std::optional<std::chrono::milliseconds> limit,
                                HttpTimeLimitScope scope, CancellationToken abort, std::string timeoutMessage,
                                bool followRedirects) {
  std::shared_ptr<Exchange> exchange = startExchange(limit, abort, std::move(timeoutMessage));
  exchange->limitEndsWithHead = scope == HttpTimeLimitScope::head;
  const std::size_t maxBytes = request.maxBodyBytes;
  Future<OpenedHead> opening = followingRedirects(session, std::move(request), exchange, followRedirects, &sendHead);
  OpenedHead head = co_await opening;
  co_return OpenedAnswer{std::move(exchange), std::move(head), maxBytes};
}

// The whole body into `text`, never longer than the answer's bound: past it the read stops and the connection is
// dropped. Awaiting a Future copies its value (every awaiter gets one), so the body is filled in place and moved
// out once, into the answer, rather than handed up as a result.
Future<void> readWholeBody(InputRef body, std::shared_ptr<Exchange> exchange, std::optional<std::size_t> expected,
                           std::size_t maxBytes, std::shared_ptr<std::string> text) {
  if (expected && *expected > maxBytes) {
    exchange->op.cancel();
    throw ReplyTooLargeError(maxBytes);
  }
  // A declared length within the bound sizes the buffer once; it is only a hint, the bytes that come decide.
  if (expected) text->reserve(*expected);
  Future<void> pumping = pumpBody(std::move(body), exchange, [text, maxBytes](std::string chunk) {
    if (text->size() + chunk.size() > maxBytes) throw ReplyTooLargeError(maxBytes);
    *text += chunk;
    return Future<void>::ready();
  });
  try {
    co_await pumping;
  } catch (const ReplyTooLargeError&) {
    // Whatever the server still sends is never read: the connection is closed rather than drained for reuse.
    exchange->op.cancel();
    throw;
  }
}

Future<void> readWholeBody(const OpenedAnswer& opened, std::shared_ptr<std::string> text) {
  return readWholeBody(opened.head.body, opened.exchange, contentLength(opened.head.headers), opened.maxBodyBytes,
                       std::move(text));
}

Future<HttpRawResponse> sendWhole(SessionRef session, HttpRequest request,
                                  std::optional<std::chrono::milliseconds> limit, HttpTimeLimitScope scope,
                                  CancellationToken abort, std::string timeoutMessage, bool followRedirects) {
  Future<OpenedAnswer> opening = openAnswer(session, std::move(request), limit, scope, std::move(abort),
                                            std::move(timeoutMessage), followRedirects);
  OpenedAnswer opened = co_await opening;
  auto body = std::make_shared<std::string>();
  Future<void> reading = readWholeBody(opened, body);
  co_await reading;
  co_return HttpRawResponse{opened.head.statusCode, std::move(opened.head.headers), std::move(*body)};
}

Future<HttpRawResponse> sendToFile(SessionRef session, HttpRequest request, std::filesystem::path destination,
                                   std::optional<std::chrono::milliseconds> limit, HttpTimeLimitScope scope,
                                   CancellationToken abort, std::string timeoutMessage, bool followRedirects) {
  Future<OpenedAnswer> opening = openAnswer(session, std::move(request), limit, scope, std::move(abort),
                                            std::move(timeoutMessage), followRedirects);
  OpenedAnswer opened = co_await opening;
  if (!isSuccessStatus(opened.head.statusCode)) {
    auto body = std::make_shared<std::string>();
    Future<void> reading = readWholeBody(opened, body);
    co_await reading;
    co_return HttpRawResponse{opened.head.statusCode, std::move(opened.head.headers), std::move(*body)};
  }
  auto file = std::make_shared<DownloadFile>(std::move(destination));
  Future<void> pumping = pumpBody(opened.head.body, opened.exchange,
                                  [file](std::string chunk) { return DownloadFile::write(file, std::move(chunk)); });
  co_await pumping;
  Future<void> committing = DownloadFile::commit(file);
  co_await committing;
  co_return HttpRawResponse{opened.head.statusCode, std::move(opened.head.headers), {}};
}

// Feeds the body into `chunks` until it ends. An abort ends the stream quietly; another failure is its error.
Future<void> streamBody(SessionRef session, InputRef body, std::shared_ptr<Exchange> exchange,
                        std::shared_ptr<StreamController<std::string>> chunks) {
  try {
    Future<void> pumping = pumpBody(std::move(body), std::move(exchange), [chunks](std::string chunk) {
      chunks->add(std::move(chunk));
      return Future<void>::ready();
    });
    co_await pumping;
  } catch (const CancelledError&) {
  } catch (...) {
    chunks->addError(std::current_exception());
  }
  chunks->close();
}

Future<HttpStreamedResponse> openStreamed(SessionRef session, HttpRequest request, std::chrono::milliseconds limit,
                                          CancellationToken abort, std::string timeoutMessage, bool followRedirects) {
  std::shared_ptr<Exchange> exchange = startExchange(limit, abort, std::move(timeoutMessage));
  Future<OpenedHead> opening = followingRedirects(session, std::move(request), exchange, followRedirects, &sendHead);
  OpenedHead head = co_await opening;
  exchange->limitTimer.cancel();
  auto chunks = std::make_shared<StreamController<std::string>>();
  HttpStreamedResponse response{head.statusCode, std::move(head.headers), chunks->stream(), abort};
  (void)streamBody(session, head.body, exchange, chunks);
  co_return response;
}

}  // namespace

HttpTransport::HttpTransport(HttpTransportOptions options) : options_(options) {}

HttpTransport::~HttpTransport() { close(); }

SoupSession* HttpTransport::session() {
  if (!session_) {
    session_ = soup_session_new_with_options("idle-timeout", static_cast<guint>(kIdleTimeout.count()), "timeout", 0U,
                                             "max-conns", kMaxConnections, "max-conns-per-host", kMaxConnectionsPerHost,
                                             nullptr);
    if (!options_.decodeContent) {
      soup_session_remove_feature_by_type(session_, SOUP_TYPE_CONTENT_DECODER);
    } else if (!soup_session_has_feature(session_, SOUP_TYPE_CONTENT_DECODER)) {
      soup_session_add_feature_by_type(session_, SOUP_TYPE_CONTENT_DECODER);
    }
    // Cookies of the load balancer are kept by hand; no other cookie is ever stored or sent.
    soup_session_remove_feature_by_type(session_, SOUP_TYPE_COOKIE_JAR);
  }
  return session_;
}

void HttpTransport::close() {
  if (!session_) return;
  soup_session_abort(session_);
  g_object_unref(session_);
  session_ = nullptr;
}

Future<HttpRawResponse> HttpTransport::send(HttpRequest request, std::optional<std::chrono::milliseconds> limit,
                                            HttpTimeLimitScope scope, CancellationToken abort,
                                            std::string timeoutMessage) {
  return sendWhole(refSession(session()), std::move(request), limit, scope, std::move(abort), std::move(timeoutMessage),
                   options_.followRedirects);
}

Future<HttpRawResponse> HttpTransport::download(HttpRequest request, std::filesystem::path destination,
                                                std::optional<std::chrono::milliseconds> limit,
                                                HttpTimeLimitScope scope, CancellationToken abort,
                                                std::string timeoutMessage) {
  return sendToFile(refSession(session()), std::move(request), std::move(destination), limit, scope, std::move(abort),
                    std::move(timeoutMessage), options_.followRedirects);
}

Future<HttpStreamedResponse> HttpTransport::open(HttpRequest request, std::chrono::milliseconds limit,
                                                 CancellationToken abort, std::string timeoutMessage) {
  return openStreamed(refSession(session()), std::move(request), limit, std::move(abort), std::move(timeoutMessage),
                      options_.followRedirects);
}

}  // namespace tessarel::platform
