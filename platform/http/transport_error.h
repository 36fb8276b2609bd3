#pragma once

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

 private:
  std::uint32_t domain_;
  int code_;
};

// A request that did not complete within its time limit (the limits of the HTTP transport, on the Clock).
class TimeoutError : public std::runtime_error {
 public:
  explicit TimeoutError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tessarel::platform
