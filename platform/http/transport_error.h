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
  // answer was under way.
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

// A JSON reply longer than its request allows; nothing beyond the limit is read.
class ReplyTooLargeError : public std::runtime_error {
 public:
  explicit ReplyTooLargeError(std::size_t limit)
      : std::runtime_error("The server's reply is larger than " + std::to_string(limit / (1024 * 1024)) +
                           " MB and was not read") {}
};

}  // namespace tessarel::platform
