#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

typedef struct _GError GError;

namespace tessarel::platform {

// A GError from GIO or libsoup raised as an exception, keeping its domain and code so that the error mapping can
// tell a refused connection or a failed name lookup from other transport failures. what() is the GError message.
class GlibError : public std::runtime_error {
 public:
  GlibError(std::uint32_t domain, int code, const std::string& message)
      : std::runtime_error(message), domain_(domain), code_(code) {}
  // Copies what it needs; the caller still owns and frees `error`.
  explicit GlibError(const GError* error);

  [[nodiscard]] std::uint32_t domain() const { return domain_; }
  [[nodiscard]] int code() const { return code_; }
  // No connection was made (refused, unreachable, a name that did not resolve): the request surely never left.
  [[nodiscard]] bool isUnsentFailure() const;
  // Any failure of the connection itself: never made, or reset, cut or closed by the peer while the request or its
  // answer was under way, or an answer whose head or body framing cannot be read (libsoup's parse and encoding
  // errors: a head cut half-way, a proxy's garbage).
  [[nodiscard]] bool isConnectionFailure() const;

 private:
  std::uint32_t domain_;
  int code_;
};

// A request that did not complete within its time limit (the limits of the HTTP transport, on the Clock).
class TimeoutError : public std::runtime_error {
 public:
  explicit TimeoutError(const std::string& message) : std::runtime_error(message) {}
};

// A body longer than its request allows; nothing beyond the bound is read and the connection is dropped. what():
// "The server's reply is larger than 64 MB and was not read" (the bound in whole MB, KB or bytes).
class ReplyTooLargeError : public std::runtime_error {
 public:
  explicit ReplyTooLargeError(std::size_t limit);

  [[nodiscard]] std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
};

}  // namespace tessarel::platform
