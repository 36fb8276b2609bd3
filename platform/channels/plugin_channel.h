#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/codec/json_method_codec.h"
#include "platform/async/future.h"
#include "platform/channels/channel_transport.h"

namespace tessarel::platform {

// A plugin answered a call with an error, or nothing handles the method ("not_implemented"). Carries the
// plugin's code and its message (empty when it gave none).
class PluginChannelError : public std::runtime_error {
 public:
  PluginChannelError(std::string code, std::string message);

  [[nodiscard]] const std::string& code() const { return code_; }
  [[nodiscard]] const std::string& message() const { return message_; }

  static constexpr const char* kNotImplemented = "not_implemented";

 private:
  std::string code_;
  std::string message_;
};

// The application's side of one named method channel in the JSON method codec. Main loop only. The transport must
// outlive the channel; a channel that handles calls removes its handler when it goes. Answers to calls still on
// their way when the channel goes complete their futures all the same.
class PluginChannel {
 public:
  // Answers a call from the plugin at once.
  using Handler = std::function<engine::MethodResponse(const engine::MethodCall& call)>;

  PluginChannel(ChannelTransport& transport, std::string name);
  PluginChannel(const PluginChannel&) = delete;
  PluginChannel& operator=(const PluginChannel&) = delete;
  ~PluginChannel();

  [[nodiscard]] const std::string& name() const { return name_; }

  // The plugin's answer, whatever its kind; never fails.
  [[nodiscard]] Future<engine::MethodResponse> invoke(std::string method, nlohmann::json arguments = nullptr);

  // An empty handler stops handling.
  void setMethodCallHandler(Handler handler);

  // The result of a success; throws PluginChannelError for an error or not implemented.
  [[nodiscard]] static nlohmann::json resultOf(const engine::MethodResponse& response);

 private:
  ChannelTransport& transport_;
  std::string name_;
  bool handling_ = false;
};

}  // namespace tessarel::platform
