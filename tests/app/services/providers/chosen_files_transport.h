#pragma once

// The file selection plugin's side of the channel for tests of the pickers' users: every open answers with the
// paths given.

#include <string>
#include <vector>

#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"

namespace tessarel::test {

class ChosenFilesTransport final : public platform::ChannelTransport {
 public:
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    nlohmann::json paths = nlohmann::json::array();
    for (const std::string& path : chosen) paths.push_back(path);
    reply(engine::JsonMethodCodec::encodeResponse(call && call->method == "openFiles"
                                                      ? engine::MethodResponse::success(paths)
                                                      : engine::MethodResponse::notImplemented()));
  }
  void setHandler(const std::string&, Handler) override {}

  std::vector<std::string> chosen;
};

}  // namespace tessarel::test
