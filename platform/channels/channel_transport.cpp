/*
 * Carries raw bytes between named channels and the engine's C host interface. An outgoing message
 * takes a heap copy of its reply callback along as the user data pointer; onReply takes that back,
 * runs it and frees it. An incoming message reaches the captureless lambda in setHandler, which
 * finds its handler through the registration pointer and answers through a shared HeldResponder.
 */
#include "platform/channels/channel_transport.h"

#include "engine/entry_point.h"

namespace tessarel::platform {
namespace {

// Answers the engine's responder once; a message that its handler drops unanswered gets "not implemented", so the
// sender never waits forever.
struct HeldResponder {
  HeldResponder(const EngineHostApi* host, EngineResponder* responder) : host(host), responder(responder) {}
  HeldResponder(const HeldResponder&) = delete;
  HeldResponder& operator=(const HeldResponder&) = delete;
  ~HeldResponder() {
    if (responder) host->respond(responder, nullptr, 0);
  }
  void respond(const ChannelTransport::Bytes& answer) {
    if (!responder) return;
    host->respond(responder, answer.data(), answer.size());
    responder = nullptr;
  }

  const EngineHostApi* host;
  EngineResponder* responder;
};

// Takes ownership of the Reply that send allocated, so the host must call this exactly once per
// send.
void onReply(void* userData, const uint8_t* data, size_t size) {
  std::unique_ptr<ChannelTransport::Reply> reply(static_cast<ChannelTransport::Reply*>(userData));
  if (*reply) (*reply)(ChannelTransport::Bytes(data, data + size));
}

}  // namespace

EngineHostTransport::EngineHostTransport(const EngineHostApi& host) : host_(host) {}

EngineHostTransport::~EngineHostTransport() {
  // The host's raw pointers must go before handlers_ frees the registrations, which happens after
  // this body.
  for (const auto& [channel, handler] : handlers_)
    host_.set_handler(host_.messenger, channel.c_str(), nullptr, nullptr);
}

void EngineHostTransport::send(const std::string& channel, Bytes message, Reply reply) {
  host_.send(host_.messenger, channel.c_str(), message.data(), message.size(), &onReply, new Reply(std::move(reply)));
}

void EngineHostTransport::setHandler(const std::string& channel, Handler handler) {
  if (!handler) {
    host_.set_handler(host_.messenger, channel.c_str(), nullptr, nullptr);
    handlers_.erase(channel);
    return;
  }
  auto registration = std::make_unique<Registration>(Registration{&host_, std::move(handler)});
  host_.set_handler(
      host_.messenger, channel.c_str(),
      [](void* userData, const uint8_t* data, size_t size, EngineResponder* responder) {
        auto* registered = static_cast<Registration*>(userData);
        // Shared because std::function needs a copyable callable; the last copy to go triggers the
        // fallback answer.
        auto hold = std::make_shared<HeldResponder>(registered->host, responder);
        // Copied: the handler may replace itself while it runs.
        Handler handler = registered->handler;
        handler(Bytes(data, data + size), [hold](Bytes answer) { hold->respond(answer); });
      },
      registration.get());
  // Frees the channel's previous registration, so it comes after the host has the new pointer.
  handlers_[channel] = std::move(registration);
}

}  // namespace tessarel::platform
