#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct EngineHostApi;

namespace tessarel::platform {

// How the application reaches the plugins' named channels: raw messages out with one reply each, and handlers for
// messages the plugins send. Main loop only.
class ChannelTransport {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Called once with the answer; an empty answer means nothing handles the channel or the method.
  using Reply = std::function<void(Bytes answer)>;
  // Must call `respond` exactly once, now or later.
  using Handler = std::function<void(Bytes message, Reply respond)>;

  virtual ~ChannelTransport() = default;

  virtual void send(const std::string& channel, Bytes message, Reply reply) = 0;
  // An empty handler removes the channel's handler.
  virtual void setHandler(const std::string& channel, Handler handler) = 0;
};

// The transport over the engine's C host interface that the application library is started with. The host must
// outlive the transport; the transport removes its handlers when it goes.
class EngineHostTransport final : public ChannelTransport {
 public:
  explicit EngineHostTransport(const EngineHostApi& host);
  EngineHostTransport(const EngineHostTransport&) = delete;
  EngineHostTransport& operator=(const EngineHostTransport&) = delete;
  ~EngineHostTransport() override;

  void send(const std::string& channel, Bytes message, Reply reply) override;
  void setHandler(const std::string& channel, Handler handler) override;

 private:
  struct Registration {
    const EngineHostApi* host;
    Handler handler;
  };

  const EngineHostApi& host_;
  // The host keeps a raw pointer to each registration, so they live here until replaced or removed.
  std::map<std::string, std::unique_ptr<Registration>> handlers_;
};

}  // namespace tessarel::platform
