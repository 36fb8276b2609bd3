#include "tests/support/fake_backend.h"

#include <glib-unix.h>
#include <libsoup/soup.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "tests/support/request_target_recorder.h"

namespace tessarel::test {

std::optional<std::string> HeaderList::get(const std::string& name) const {
  for (const auto& [key, value] : fields_) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return std::nullopt;
}

std::vector<std::string> HeaderList::all(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : fields_) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) values.push_back(value);
  }
  return values;
}

namespace {

// Sets *ended once the message is done with or its connection is gone; after that it must not be
// unpaused (libsoup has dropped its I/O).
void watchEnd(SoupServerMessage* message, bool* ended) {
  auto mark = +[](bool* flag) { *flag = true; };
  g_signal_connect_swapped(message, "finished", G_CALLBACK(mark), ended);
  g_signal_connect_swapped(message, "disconnected", G_CALLBACK(mark), ended);
}

void unwatchEnd(SoupServerMessage* message, bool* ended) { g_signal_handlers_disconnect_by_data(message, ended); }

}  // namespace

// Holds its message until the response is over or the stream handle goes: a stream kept by its owner after its end
// does not keep the connection, buffers and all, with it.
struct FakeStream::State {
  SoupServerMessage* message = nullptr;
  std::vector<std::string> pending;
  bool taken = false;
  bool closed = false;
  bool finished = false;
  guint hangUpWatch = 0;

  ~State() {
    stopWatchingHangUp();
    if (message == nullptr) return;
    g_signal_handlers_disconnect_by_data(message, this);
    g_object_unref(message);
  }

  void attach(SoupServerMessage* taken_) {
    taken = true;
    message = SOUP_SERVER_MESSAGE(g_object_ref(taken_));
    auto end = +[](State* self) { self->end(); };
    g_signal_connect_swapped(message, "finished", G_CALLBACK(end), this);
    g_signal_connect_swapped(message, "disconnected", G_CALLBACK(end), this);
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    // Each chunk is dropped once written, so that a long stream does not grow the server's memory.
    soup_message_body_set_accumulate(body, FALSE);
    for (const std::string& chunk : pending)
      soup_message_body_append(body, SOUP_MEMORY_COPY, chunk.data(), chunk.size());
    pending.clear();
    if (closed) soup_message_body_complete(body);
  }

  // The message is done with or its connection is gone: after that it must not be unpaused (libsoup has dropped
  // its I/O). It is let go in a later turn, as libsoup is still emitting on it.
  void end() {
    finished = true;
    stopWatchingHangUp();
    SoupServerMessage* done = std::exchange(message, nullptr);
    g_signal_handlers_disconnect_by_data(done, this);
    g_idle_add(
        +[](gpointer held) -> gboolean {
          g_object_unref(held);
          return G_SOURCE_REMOVE;
        },
        done);
  }

  // A paused response reads nothing, so a client that went would only be seen at the next write; until then its
  // connection stays with the server. Readable while streaming means the client's end.
  void watchHangUp(int fd) {
    if (message == nullptr || fd < 0) return;
    hangUpWatch = g_unix_fd_add(
        fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
        +[](int socket, GIOCondition, gpointer self) -> gboolean {
          char next = 0;
          const ssize_t peeked = recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT);
          if (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return G_SOURCE_CONTINUE;
          auto* state = static_cast<State*>(self);
          state->hangUpWatch = 0;
          if (peeked <= 0) state->hangUp();
          return G_SOURCE_REMOVE;
        },
        this);
  }

  // The connection is taken from the server and closed: ending the body instead would leave libsoup waiting on it.
  void hangUp() {
    SoupServerMessage* gone = message;
    end();
    if (GIOStream* stream = soup_server_message_steal_connection(gone)) {
      g_io_stream_close(stream, nullptr, nullptr);
      g_object_unref(stream);
    }
  }

  void stopWatchingHangUp() {
    if (hangUpWatch != 0) g_source_remove(hangUpWatch);
    hangUpWatch = 0;
  }

  // The server pauses a chunked response whenever it runs out of data; this wakes it for the new data.
  void feed(const std::string* chunk) {
    if (finished) return;
    if (message == nullptr) {
      if (chunk != nullptr) pending.push_back(*chunk);
      return;
    }
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    if (chunk != nullptr) {
      soup_message_body_append(body, SOUP_MEMORY_COPY, chunk->data(), chunk->size());
    } else {
      soup_message_body_complete(body);
    }
    soup_server_message_unpause(message);
  }
};

FakeStream::FakeStream() : state_(std::make_shared<State>()) {}

void FakeStream::write(const std::string& text) {
  if (state_->closed || text.empty()) return;  // an empty chunk would end a chunked body
  state_->feed(&text);
}

void FakeStream::close() {
  if (state_->closed) return;
  state_->closed = true;
  state_->feed(nullptr);
}

bool FakeStream::connected() const { return state_->taken && !state_->finished; }

bool FakeStream::ended() const { return state_->taken && state_->finished; }

// Paused messages, each until released or gone.
struct FakeHold::State {
  struct Held {
    SoupServerMessage* message;
    bool finished = false;
  };
  std::vector<std::unique_ptr<Held>> messages;
  bool released = false;

  ~State() {
    for (auto& held : messages) {
      unwatchEnd(held->message, &held->finished);
      g_object_unref(held->message);
    }
  }

  void hold(SoupServerMessage* message) {
    if (released) return;
    auto held = std::make_unique<Held>(Held{SOUP_SERVER_MESSAGE(g_object_ref(message))});
    watchEnd(held->message, &held->finished);
    soup_server_message_pause(held->message);
    messages.push_back(std::move(held));
  }
};

FakeHold::FakeHold() : state_(std::make_shared<State>()) {}

void FakeHold::release() {
  state_->released = true;
  for (auto& held : state_->messages) {
    if (!held->finished) soup_server_message_unpause(held->message);
  }
}

std::size_t FakeHold::held() const {
  if (state_->released) return 0;
  return static_cast<std::size_t>(std::count_if(state_->messages.begin(), state_->messages.end(),
                                                [](const auto& held) { return !held->finished; }));
}

// Keeps two pieces queued ahead of the socket and makes the next each time one has been written. The message holds
// the state (a handler's FakeResponse is gone once it has answered); the state only borrows the message, which
// tells it when it goes.
struct FakeLargeBody::State {
  static constexpr std::size_t kPieceBytes = 64 * 1024;

  std::uint64_t size = 0;
  char fill = 'x';
  std::string start;
  bool announceLength = true;
  bool attached = false;
  SoupServerMessage* message = nullptr;
  std::uint64_t queued = 0;
  std::uint64_t sent = 0;
  bool finished = false;

  static void attach(const std::shared_ptr<State>& state, SoupServerMessage* taken) {
    state->attached = true;
    state->message = taken;
    g_object_set_data_full(
        G_OBJECT(taken), "fake-large-body", new std::shared_ptr<State>(state),
        +[](gpointer held) { delete static_cast<std::shared_ptr<State>*>(held); });
    g_object_weak_ref(
        G_OBJECT(taken), +[](gpointer self, GObject*) { static_cast<State*>(self)->message = nullptr; }, state.get());
    watchEnd(taken, &state->finished);
    soup_message_body_set_accumulate(soup_server_message_get_response_body(taken), FALSE);
    g_signal_connect_swapped(taken, "wrote-body-data",
                             G_CALLBACK(+[](State* self, guint written) { self->sent += written; }), state.get());
    g_signal_connect_swapped(taken, "wrote-chunk", G_CALLBACK(+[](State* self) { self->queueNext(true); }),
                             state.get());
    // The response has not started: the server takes these as it begins, and must not be woken before.
    if (state->size == 0 && !state->announceLength)
      soup_message_body_complete(soup_server_message_get_response_body(taken));
    state->queueNext(false);
    state->queueNext(false);
  }

  // `wake`: the server may have paused for want of data.
  void queueNext(bool wake) {
    if (finished || message == nullptr) return;
    if (queued >= size) {
      if (wake) soup_server_message_unpause(message);
      return;
    }
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    std::string piece(static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, size - queued)), fill);
    if (queued < start.size()) {
      const auto from = static_cast<std::size_t>(queued);
      const std::size_t taken = std::min(piece.size(), start.size() - from);
      piece.replace(0, taken, start, from, taken);
    }
    queued += piece.size();
    soup_message_body_append(body, SOUP_MEMORY_COPY, piece.data(), piece.size());
    if (queued >= size && !announceLength) soup_message_body_complete(body);
    if (wake) soup_server_message_unpause(message);
  }
};

FakeLargeBody::FakeLargeBody(std::uint64_t size, char fill, std::string start, bool announceLength)
    : state_(std::make_shared<State>()) {
  state_->size = size;
  state_->fill = fill;
  state_->start = std::move(start);
  state_->announceLength = announceLength;
}

std::uint64_t FakeLargeBody::sent() const { return state_->sent; }

bool FakeLargeBody::ended() const { return state_->attached && (state_->finished || state_->message == nullptr); }

FakeResponse FakeResponse::streaming(FakeStream stream, std::string contentType) {
  FakeResponse response;
  response.contentType = std::move(contentType);
  response.stream = std::move(stream);
  return response;
}

namespace {

unsigned portOf(GSocketAddress* address) {
  return G_IS_INET_SOCKET_ADDRESS(address) ? g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(address)) : 0;
}

FakeRequest readRequest(SoupServerMessage* message, const char* path, GHashTable* query,
                        RequestTargetRecorder* recorder) {
  FakeRequest request;
  request.method = soup_server_message_get_method(message);
  request.path = path;
  request.rawPath = (recorder != nullptr ? recorder->take() : std::nullopt).value_or(path);
  if (const char* raw = g_uri_get_query(soup_server_message_get_uri(message))) request.query = raw;
  if (query != nullptr) {
    GHashTableIter iter;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&iter, query);
    while (g_hash_table_iter_next(&iter, &key, &value)) {
      request.queryParams.emplace(static_cast<const char*>(key), static_cast<const char*>(value));
    }
  }
  soup_message_headers_foreach(
      soup_server_message_get_request_headers(message),
      +[](const char* name, const char* value, gpointer headers) {
        static_cast<HeaderList*>(headers)->add(name, value);
      },
      &request.headers);
  GBytes* bytes = soup_message_body_flatten(soup_server_message_get_request_body(message));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  if (data != nullptr) request.body.assign(data, size);
  g_bytes_unref(bytes);
  return request;
}

}  // namespace

FakeBackend::FakeBackend(unsigned port) {
  server_ = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server_, nullptr, &FakeBackend::handleCallback, this, nullptr);
  // libsoup keeps a connection alive only while its server has a listener of its own; this one is never connected
  // to, the clients come through listener_.
  if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr)) {
    g_object_unref(server_);
    throw std::runtime_error("fake backend cannot listen");
  }
  listener_ = g_socket_service_new();
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* wanted = g_inet_socket_address_new(loopback, static_cast<guint16>(port));
  g_object_unref(loopback);
  GSocketAddress* bound = nullptr;
  GError* error = nullptr;
  const bool listening = g_socket_listener_add_address(G_SOCKET_LISTENER(listener_), wanted, G_SOCKET_TYPE_STREAM,
                                                       G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error);
  g_object_unref(wanted);
  if (!listening) {
    const std::string message = error->message;
    g_error_free(error);
    g_object_unref(listener_);
    g_object_unref(server_);
    throw std::runtime_error("fake backend cannot listen: " + message);
  }
  port_ = portOf(bound);
  g_object_unref(bound);
  baseUrl_ = "http://127.0.0.1:" + std::to_string(port_);
  g_signal_connect(listener_, "incoming",
                   G_CALLBACK(+[](GSocketService*, GSocketConnection* connection, GObject*, gpointer self) -> gboolean {
                     static_cast<FakeBackend*>(self)->accept(connection);
                     return TRUE;
                   }),
                   this);
  g_socket_service_start(listener_);
}

void FakeBackend::accept(GSocketConnection* connection) {
  // A head and a body written apart must not wait for the client's delayed ACK.
  g_socket_set_option(g_socket_connection_get_socket(connection), IPPROTO_TCP, TCP_NODELAY, 1, nullptr);
  GSocketAddress* local = g_socket_connection_get_local_address(connection, nullptr);
  GSocketAddress* remote = g_socket_connection_get_remote_address(connection, nullptr);
  auto recorder = std::make_shared<RequestTargetRecorder>();
  recorders_[portOf(remote)] = recorder;
  socketFds_[portOf(remote)] = g_socket_get_fd(g_socket_connection_get_socket(connection));
  GIOStream* stream = RequestTargetRecorder::wrap(G_IO_STREAM(connection), recorder);
  GError* error = nullptr;
  if (!soup_server_accept_iostream(server_, stream, local, remote, &error)) {
    g_warning("fake backend: cannot serve a connection: %s", error->message);
    g_error_free(error);
  }
  g_object_unref(stream);
  if (local != nullptr) g_object_unref(local);
  if (remote != nullptr) g_object_unref(remote);
}

FakeBackend::~FakeBackend() {
  g_signal_handlers_disconnect_by_data(listener_, this);
  g_socket_service_stop(listener_);
  g_socket_listener_close(G_SOCKET_LISTENER(listener_));
  g_object_unref(listener_);
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

void FakeBackend::on(const std::string& method, const std::string& path, FakeHandler handler) {
  routes_.push_back(Route{method, path, false, std::move(handler)});
}

void FakeBackend::onPrefix(const std::string& method, const std::string& prefix, FakeHandler handler) {
  routes_.push_back(Route{method, prefix, true, std::move(handler)});
}

void FakeBackend::respond(const std::string& method, const std::string& path, unsigned status, std::string body,
                          std::string contentType) {
  FakeResponse response{.status = status, .body = std::move(body), .contentType = std::move(contentType)};
  on(method, path, [response](const FakeRequest&) { return response; });
}

void FakeBackend::script(const std::string& method, const std::string& path, std::vector<FakeResponse> responses) {
  if (responses.empty()) throw std::invalid_argument("a script needs at least one response");
  auto next = std::make_shared<std::size_t>(0);
  on(method, path, [responses = std::move(responses), next](const FakeRequest&) {
    const FakeResponse& response = responses[std::min(*next, responses.size() - 1)];
    ++*next;
    return response;
  });
}

std::size_t FakeBackend::requestCount(const std::string& method, const std::string& path) const {
  return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const RecordedRequest& r) {
    return r.method == method && r.path == path;
  }));
}

FakeHandler FakeBackend::handlerOf(const std::string& method, const std::string& path) const {
  const Route* route = findRoute(method, path);
  return route ? route->handler : FakeHandler{};
}

const FakeBackend::Route* FakeBackend::findRoute(const std::string& method, const std::string& path) const {
  for (auto route = routes_.rbegin(); route != routes_.rend(); ++route) {
    if (route->method != method) continue;
    if (route->prefix ? path.starts_with(route->path) : path == route->path) return &*route;
  }
  return nullptr;
}

void FakeBackend::handleCallback(SoupServer*, SoupServerMessage* message, const char* path, GHashTable* query,
                                 void* self) {
  static_cast<FakeBackend*>(self)->handle(message, path, query);
}

// The head the answer would have had, written by hand.
std::string FakeBackend::headOf(const FakeResponse& response) {
  return "HTTP/1.1 " + std::to_string(response.status) + " " + soup_status_get_phrase(response.status) +
         "\r\nContent-Type: " + response.contentType + "\r\nContent-Length: " + std::to_string(response.body.size()) +
         "\r\n\r\n";
}

// Takes the connection from the server and breaks it as the response's fault says.
void FakeBackend::breakConnection(SoupServerMessage* message, const FakeResponse& response) {
  if (response.fault == FakeFault::reset) {
    // Closing with a zero linger time sends RST instead of FIN.
    const linger abortive{1, 0};
    // The connection being answered is open, so the descriptor noted for its port is its own.
    const auto fd = socketFds_.find(portOf(soup_server_message_get_remote_address(message)));
    if (fd != socketFds_.end()) setsockopt(fd->second, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  }
  GIOStream* stream = soup_server_message_steal_connection(message);
  std::string bytes;
  if (response.fault == FakeFault::cutBody)
    bytes = headOf(response) + response.body.substr(0, response.body.size() / 2);
  if (response.fault == FakeFault::cutHead) {
    const std::string head = headOf(response);
    bytes = head.substr(0, head.find("Content-Type: ") + 18);
  }
  if (!bytes.empty()) {
    g_output_stream_write_all(g_io_stream_get_output_stream(stream), bytes.data(), bytes.size(), nullptr, nullptr,
                              nullptr);
    g_output_stream_flush(g_io_stream_get_output_stream(stream), nullptr, nullptr);
  }
  g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
}

void FakeBackend::handle(SoupServerMessage* message, const char* path, GHashTable* query) {
  const auto recorder = recorders_.find(portOf(soup_server_message_get_remote_address(message)));
  // The handler may register routes or clear the record, so it gets its own copy of the request.
  const FakeRequest request =
      readRequest(message, path, query, recorder != recorders_.end() ? recorder->second.get() : nullptr);
  if (recording_) requests_.push_back(request);
  // A path whose dot segments lead out of every route is still routed by the path as sent.
  const Route* route = findRoute(request.method, request.path);
  if (route == nullptr) route = findRoute(request.method, request.rawPath);
  if (route == nullptr) {
    soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  const FakeHandler handler = route->handler;
  const FakeResponse response = [&] {
    const std::shared_ptr<void> scope = requestScope_ ? requestScope_(request) : nullptr;
    return handler(request);
  }();
  if (response.fault != FakeFault::none) {
    breakConnection(message, response);
    return;
  }
  if (response.stream && response.stream->state_->taken) {
    g_warning("fake backend: a FakeStream serves one response; %s %s got one already taken", request.method.c_str(),
              request.path.c_str());
    soup_server_message_set_status(message, SOUP_STATUS_INTERNAL_SERVER_ERROR, nullptr);
    return;
  }

  soup_server_message_set_status(message, response.status, nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : response.headers.fields()) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  if (response.stream) {
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    soup_message_headers_set_content_type(headers, response.contentType.c_str(), nullptr);
    response.stream->state_->attach(message);
    const auto fd = socketFds_.find(portOf(soup_server_message_get_remote_address(message)));
    if (fd != socketFds_.end()) response.stream->state_->watchHangUp(fd->second);
  } else if (response.largeBody) {
    const std::shared_ptr<FakeLargeBody::State>& large = response.largeBody->state_;
    if (large->attached) {
      g_warning("fake backend: a FakeLargeBody serves one response; %s %s got one already taken",
                request.method.c_str(), request.path.c_str());
      soup_server_message_set_status(message, SOUP_STATUS_INTERNAL_SERVER_ERROR, nullptr);
      return;
    }
    if (large->announceLength) {
      soup_message_headers_set_content_length(headers, static_cast<goffset>(large->size));
    } else {
      soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    }
    if (!response.contentType.empty())
      soup_message_headers_set_content_type(headers, response.contentType.c_str(), nullptr);
    FakeLargeBody::State::attach(large, message);
  } else if (response.body.empty()) {
    soup_server_message_set_response(message, nullptr, SOUP_MEMORY_COPY, nullptr, 0);
  } else {
    soup_server_message_set_response(message, response.contentType.c_str(), SOUP_MEMORY_COPY, response.body.data(),
                                     response.body.size());
  }
  if (response.hold) response.hold->state_->hold(message);
}

}  // namespace tessarel::test
