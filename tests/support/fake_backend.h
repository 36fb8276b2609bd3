#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GHashTable GHashTable;
typedef struct _GSocketService GSocketService;
typedef struct _GSocketConnection GSocketConnection;

namespace tessarel::test {

class RequestTargetRecorder;

// Header fields in arrival order; names compare without regard to case, as HTTP wants.
class HeaderList {
 public:
  HeaderList() = default;
  HeaderList(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}

  void add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

  // The first value of the field, if present.
  [[nodiscard]] std::optional<std::string> get(const std::string& name) const;
  [[nodiscard]] std::vector<std::string> all(const std::string& name) const;
  [[nodiscard]] bool has(const std::string& name) const { return get(name).has_value(); }

  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// What a handler sees and what the backend records.
struct FakeRequest {
  std::string method;
  // Decoded, with dot segments removed, as the server routes it.
  std::string path;
  // The path exactly as it came on the wire: escapes and dot segments as the client sent them.
  std::string rawPath;
  std::string query;  // raw, without "?"; empty when absent
  std::map<std::string, std::string> queryParams;
  HeaderList headers;
  std::string body;
};

using RecordedRequest = FakeRequest;

// The server side of one streamed response body. A handle: copies share the stream. Writes made before
// a request takes the stream are held and sent as soon as it does. Safe to use after the backend is gone
// (writes are then dropped).
class FakeStream {
 public:
  FakeStream();

  // Sends `text` as one chunk, right away when a client is attached.
  void write(const std::string& text);
  // Ends the body; the client sees the end of the stream.
  void close();

  // A request has taken this stream and the response is not over. A client hang-up ends it.
  [[nodiscard]] bool connected() const;
  // The response taken by a request is over: sent up to close(), or its client or the backend went away.
  [[nodiscard]] bool ended() const;

 private:
  friend class FakeBackend;
  struct State;
  std::shared_ptr<State> state_;
};

// Holds a response back until the test releases it: a peer that has not answered (yet), without any real-time wait.
// A handle: copies share the hold, and one hold holds every response that carries it. Released before a request
// comes, the response goes at once. Safe to use after the backend is gone.
class FakeHold {
 public:
  FakeHold();

  // Sends the held responses and every later one at once.
  void release();
  // How many responses are held now and not yet finished.
  [[nodiscard]] std::size_t held() const;

 private:
  friend class FakeBackend;
  struct State;
  std::shared_ptr<State> state_;
};

// A body of `size` bytes made piece by piece as the connection takes them, so that a reply of hundreds of megabytes
// costs the server one piece of memory: it starts with `start` and goes on with `fill`. Announced by Content-Length,
// or sent chunked. A handle: copies share the count. Safe to use after the backend is gone.
class FakeLargeBody {
 public:
  explicit FakeLargeBody(std::uint64_t size, char fill = 'x', std::string start = {}, bool announceLength = true);

  // The bytes the server has written to the connection so far: how far the client read, give or take what the
  // sockets hold.
  [[nodiscard]] std::uint64_t sent() const;
  // The response is over: sent whole, or its client went away.
  [[nodiscard]] bool ended() const;

 private:
  friend class FakeBackend;
  struct State;
  std::shared_ptr<State> state_;
};

// A connection that breaks instead of answering in full.
enum class FakeFault {
  none,
  // Closed once the request is read, before any byte of the answer.
  closeBeforeHead,
  // Reset (RST) once the request is read, before any byte of the answer.
  reset,
  // The head announces the whole body, half of it is sent, then the connection is closed.
  cutBody,
  // Half of the head is sent (it ends inside the Content-Type field), then the connection is closed.
  cutHead,
};

struct FakeResponse {
  unsigned status = 200;
  std::string body;
  std::string contentType = "application/json";
  HeaderList headers;
  // When set, the response waits until the test releases the hold.
  std::optional<FakeHold> hold;
  // When set, the body is sent in chunks as the test writes them to the stream, and `body` is ignored.
  std::optional<FakeStream> stream;
  // When set, the connection breaks as it says; `status` and `body` serve only a cut body or head.
  FakeFault fault = FakeFault::none;
  // When set, the body is made by it as the client reads, and `body` is ignored.
  std::optional<FakeLargeBody> largeBody;

  // A chunked response fed from `stream`.
  [[nodiscard]] static FakeResponse streaming(FakeStream stream, std::string contentType = "text/event-stream");
};

using FakeHandler = std::function<FakeResponse(const FakeRequest&)>;

// An HTTP server on 127.0.0.1 with a random port, served by the default GMainContext: handlers run on
// the main loop, so tests iterate that loop while their client waits. Routes registered later win over
// earlier ones that match the same request; a request whose decoded path no route matches is tried by its path as
// sent; requests no route matches get 404 with an empty body.
class FakeBackend {
 public:
  // On `port`, or a free one for 0; throws std::runtime_error when the port cannot be bound.
  explicit FakeBackend(unsigned port = 0);
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  // "http://127.0.0.1:<port>", without a trailing slash.
  [[nodiscard]] const std::string& baseUrl() const { return baseUrl_; }
  [[nodiscard]] unsigned port() const { return port_; }

  // Exact method and path (the path excludes the query).
  void on(const std::string& method, const std::string& path, FakeHandler handler);
  // Every path that starts with `prefix`.
  void onPrefix(const std::string& method, const std::string& prefix, FakeHandler handler);
  void respond(const std::string& method, const std::string& path, unsigned status, std::string body,
               std::string contentType = "application/json");
  // Each request takes the next response; the last one repeats.
  void script(const std::string& method, const std::string& path, std::vector<FakeResponse> responses);

  // Every request received, in arrival order, matched or not.
  [[nodiscard]] const std::vector<RecordedRequest>& requests() const { return requests_; }
  [[nodiscard]] std::size_t requestCount(const std::string& method, const std::string& path) const;
  // The handler that answers `method` and `path` now, to be put back after a test replaced it; none when no route
  // does.
  [[nodiscard]] FakeHandler handlerOf(const std::string& method, const std::string& path) const;
  void clearRequests() { requests_.clear(); }
  // Off, requests are no longer kept (a long-running server); on by default.
  void setRecording(bool recording) { recording_ = recording; }
  // Made for each request before its handler runs and held until the handler returns: what the handlers answer for
  // (the user whose records they see). None by default.
  using RequestScope = std::function<std::shared_ptr<void>(const FakeRequest&)>;
  void setRequestScope(RequestScope scope) { requestScope_ = std::move(scope); }

 private:
  struct Route {
    std::string method;
    std::string path;
    bool prefix = false;
    FakeHandler handler;
  };

  static void handleCallback(SoupServer* server, SoupServerMessage* message, const char* path, GHashTable* query,
                             void* self);
  void handle(SoupServerMessage* message, const char* path, GHashTable* query);
  void breakConnection(SoupServerMessage* message, const FakeResponse& response);
  static std::string headOf(const FakeResponse& response);
  void accept(GSocketConnection* connection);
  [[nodiscard]] const Route* findRoute(const std::string& method, const std::string& path) const;

  SoupServer* server_ = nullptr;
  // Accepts the connections itself, so that each one's request targets are read off the wire.
  GSocketService* listener_ = nullptr;
  std::map<unsigned, std::shared_ptr<RequestTargetRecorder>> recorders_;  // by the client's port
  std::map<unsigned, int> socketFds_;                                     // by the client's port, for resets
  unsigned port_ = 0;
  std::string baseUrl_;
  std::vector<Route> routes_;
  std::vector<RecordedRequest> requests_;
  bool recording_ = true;
  RequestScope requestScope_;
};

}  // namespace tessarel::test
