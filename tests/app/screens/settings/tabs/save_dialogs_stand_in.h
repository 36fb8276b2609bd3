#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"

namespace tessarel::test {

// The file selection plugin's side of a save: keeps the name and the bytes offered and answers a path ("/dev/null"
// unless `path` is set), or none, a cancelled dialog, when `cancel` is set; with `hold` the answer waits for `held`.
class SaveDialogsStandIn final : public platform::ChannelTransport {
 public:
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    const bool saving = call && call->method == "saveFile";
    if (saving) {
      suggested.push_back(call->arguments.value("suggestedName", ""));
      gsize length = 0;
      guchar* decoded = g_base64_decode(call->arguments.value("data", "").c_str(), &length);
      saved.emplace_back(reinterpret_cast<const char*>(decoded), length);
      g_free(decoded);
    }
    const Json answer = saving && !cancel ? Json(path) : Json(nullptr);
    Bytes encoded = engine::JsonMethodCodec::encodeResponse(engine::MethodResponse::success(answer));
    if (saving && hold) {
      held = [reply = std::move(reply), encoded = std::move(encoded)]() mutable { reply(std::move(encoded)); };
      return;
    }
    reply(std::move(encoded));
  }
  void setHandler(const std::string&, Handler) override {}

  std::string path = "/dev/null";
  bool cancel = false;
  // The dialog stays open until `held` answers it.
  bool hold = false;
  std::function<void()> held;
  std::vector<std::string> suggested;
  std::vector<std::string> saved;
};

}  // namespace tessarel::test
