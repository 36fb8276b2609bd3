/*
 * Writes a request string to a TCP connection through GIO, collects everything up to the end of
 * the stream and parses it as one reply. The steps are a chain of callbacks: connect, write all,
 * then read again and again. Each gets the same heap object, which completes its future with a
 * reply or an error and then deletes itself. The end of the stream is the only mark of a finished
 * reply, which is why `rawRequest` asks the server to close the connection.
 */
#pragma once

// One HTTP/1.1 exchange with bytes sent exactly as given: a library client would tidy "/../x" or percent escapes
// away before the server ever saw them. Asynchronous on the main loop, where the server under test answers.

#include <gio/gio.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/async/future.h"

namespace tessarel::test {

struct RawHttpReply {
  unsigned status = 0;
  // Names in lower case.
  std::map<std::string, std::string> headers;
  std::string body;

  // The value of the header `name` (lower case), "" when the reply has none.
  [[nodiscard]] std::string header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
};

// Expects the whole reply and throws when it has no complete head.
inline RawHttpReply parseRawHttpReply(const std::string& bytes) {
  RawHttpReply reply;
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  // "HTTP/1.1 200" is 12 characters: 8 for the version, a space, then the status at index 9, which
  // the next line reads.
  if (bytes.size() < 12 || headEnd == std::string::npos) throw std::runtime_error("no HTTP reply: " + bytes);
  reply.status = static_cast<unsigned>(std::stoul(bytes.substr(9, 3)));
  // Starts after the status line. With no headers that line ends at `headEnd` itself, so `line` is
  // already past it and the loop does not run.
  std::size_t line = bytes.find("\r\n") + 2;
  while (line < headEnd) {
    // Always found: the last header ends at `headEnd`, where the blank line's "\r\n\r\n" begins.
    const std::size_t next = bytes.find("\r\n", line);
    const std::string header = bytes.substr(line, next - line);
    const std::size_t colon = header.find(':');
    std::string name = header.substr(0, colon);
    for (char& c : name) c = g_ascii_tolower(c);
    // "Content-Type: text/plain" is stored as "content-type" with "text/plain". When a name
    // repeats, the last value stays.
    reply.headers[name] = header.substr(header.find_first_not_of(' ', colon + 1));
    line = next + 2;
  }
  // Taken as it came: a chunked body keeps its chunk sizes.
  reply.body = bytes.substr(headEnd + 4);
  return reply;
}

// Sends `request` to `address`:`port` and reads until the server closes the connection (ask for that with
// "Connection: close").
inline platform::Future<RawHttpReply> rawHttpExchange(std::uint16_t port, std::string request,
                                                      std::string address = "127.0.0.1") {
  // Lives on the heap because it outlasts the call that makes it. Every path ends in exactly one
  // completion followed by one delete.
  struct Exchange {
    platform::Completer<RawHttpReply> completer;
    std::string request;
    std::string received;
    GSocketClient* client = g_socket_client_new();
    GSocketConnection* connection = nullptr;
    ~Exchange() {
      if (connection != nullptr) g_object_unref(connection);
      g_object_unref(client);
    }
    // Takes over `error` and deletes the exchange, so callers return at once and touch nothing of
    // it afterwards.
    void fail(GError* error) {
      completer.completeError(std::make_exception_ptr(std::runtime_error(error->message)));
      g_error_free(error);
      delete this;
    }
    void readMore() {
      g_input_stream_read_bytes_async(
          g_io_stream_get_input_stream(G_IO_STREAM(connection)), 65536, G_PRIORITY_DEFAULT, nullptr,
          +[](GObject* stream, GAsyncResult* result, gpointer data) {
            auto* self = static_cast<Exchange*>(data);
            GError* error = nullptr;
            GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
            // Null means the read failed; the end of the stream is a chunk of size 0 instead.
            if (chunk == nullptr) return self->fail(error);
            gsize size = 0;
            const auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk, &size));
            if (size == 0) {
              g_bytes_unref(chunk);
              // A reply that does not parse fails the future; the exception must not leave through
              // GLib's C code.
              try {
                self->completer.complete(parseRawHttpReply(self->received));
              } catch (...) {
                self->completer.completeError(std::current_exception());
              }
              delete self;
              return;
            }
            self->received.append(bytes, size);
            g_bytes_unref(chunk);
            // The next read starts only once this one has finished, as a GIO stream allows one
            // pending operation at a time.
            self->readMore();
          },
          this);
    }
  };
  auto* exchange = new Exchange;
  exchange->request = std::move(request);
  // Taken before the connection starts, since the callbacks delete the exchange and its completer.
  platform::Future<RawHttpReply> reply = exchange->completer.future();
  g_socket_client_connect_to_host_async(
      exchange->client, address.c_str(), port, nullptr,
      +[](GObject* client, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<Exchange*>(data);
        GError* error = nullptr;
        self->connection = g_socket_client_connect_to_host_finish(G_SOCKET_CLIENT(client), result, &error);
        if (self->connection == nullptr) return self->fail(error);
        // GIO does not copy the buffer, so the request is a member that lives until the write has
        // finished.
        g_output_stream_write_all_async(
            g_io_stream_get_output_stream(G_IO_STREAM(self->connection)), self->request.data(), self->request.size(),
            G_PRIORITY_DEFAULT, nullptr,
            +[](GObject* stream, GAsyncResult* written, gpointer data) {
              auto* self = static_cast<Exchange*>(data);
              GError* error = nullptr;
              if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(stream), written, nullptr, &error)) {
                return self->fail(error);
              }
              self->readMore();
            },
            self);
      },
      exchange);
  return reply;
}

// A request of `method` for `target` with the Host header `host` and no body.
inline std::string rawRequest(const std::string& method, const std::string& target, const std::string& host) {
  // The target goes in unchanged, so "/../x" gives "GET /../x HTTP/1.1".
  std::string request = method + " " + target + " HTTP/1.1\r\n";
  // An empty `host` leaves the header out altogether rather than sending it without a value.
  if (!host.empty()) request += "Host: " + host + "\r\n";
  if (method == "POST" || method == "PUT") request += "Content-Length: 0\r\n";
  return request + "Connection: close\r\n\r\n";
}

}  // namespace tessarel::test
