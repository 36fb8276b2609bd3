#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"

namespace tessarel::test {

// The plugin's side of a channel: the application's handler, called as the plugin would call it.
class PluginSideTransport final : public platform::ChannelTransport {
 public:
  void send(const std::string&, Bytes, Reply) override {}
  void setHandler(const std::string&, Handler next) override { handler = std::move(next); }
  void call(const std::string& method, nlohmann::json arguments) {
    handler(engine::JsonMethodCodec::encodeCall(engine::MethodCall{method, std::move(arguments)}), [](Bytes) {});
  }
  Handler handler;
};

}  // namespace tessarel::test
