#pragma once

// A TCP port of 127.0.0.1 held by a listener of its own, as another program would hold it.

#include <gio/gio.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace tessarel::test {

class HeldLoopbackPort {
 public:
  // Holds `port`, or any free port for 0. Throws when the port cannot be had. Bound as servers bind (SO_REUSEADDR),
  // so that the closed connections of an earlier test on the port do not keep it.
  explicit HeldLoopbackPort(std::uint16_t port = 0) {
    GError* error = nullptr;
    socket_ = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error);
    GSocketAddress* address = socket_ ? g_inet_socket_address_new_from_string("127.0.0.1", port) : nullptr;
    const bool held = address && g_socket_bind(socket_, address, TRUE, &error) && g_socket_listen(socket_, &error);
    if (address) g_object_unref(address);
    if (!held) {
      const std::string reason = error ? error->message : "no socket";
      if (error) g_error_free(error);
      if (socket_) g_object_unref(socket_);
      throw std::runtime_error("cannot hold port " + std::to_string(port) + ": " + reason);
    }
    GSocketAddress* local = g_socket_get_local_address(socket_, nullptr);
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
    g_object_unref(local);
  }
  ~HeldLoopbackPort() {
    g_socket_close(socket_, nullptr);
    g_object_unref(socket_);
  }
  HeldLoopbackPort(const HeldLoopbackPort&) = delete;
  HeldLoopbackPort& operator=(const HeldLoopbackPort&) = delete;

  [[nodiscard]] std::uint16_t port() const { return port_; }

 private:
  GSocket* socket_ = nullptr;
  std::uint16_t port_ = 0;
};

// Holds `port`, unless another socket holds it already, which is as good.
inline std::unique_ptr<HeldLoopbackPort> holdUnlessTaken(std::uint16_t port) {
  try {
    return std::make_unique<HeldLoopbackPort>(port);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

// The first of `ports` from index `from` on that nothing holds now; 0 when none is free.
inline std::uint16_t firstFreePort(std::span<const std::uint16_t> ports, std::size_t from = 0) {
  for (std::size_t index = from; index < ports.size(); ++index) {
    try {
      const HeldLoopbackPort probe(ports[index]);
      return ports[index];
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}

}  // namespace tessarel::test
