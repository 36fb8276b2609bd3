#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/codec/json_method_codec.h"
#include "engine/messenger.h"

namespace engine {

// Answers one method call, once; an unanswered result answers "not implemented" when it goes.
class MethodResult {
 public:
  explicit MethodResult(Responder responder);
  void success(nlohmann::json result = nullptr) const;
  void error(std::string code, std::string message = {}, nlohmann::json details = nullptr) const;
  void notImplemented() const;
  void respond(const MethodResponse& response) const;

 private:
  Responder responder_;
};

// A named channel of method calls over the messenger, in the JSON method codec.
class MethodChannel {
 public:
  using Handler = std::function<void(MethodCall call, MethodResult result)>;

  MethodChannel(Messenger& messenger, std::string name);
  ~MethodChannel();
  MethodChannel(const MethodChannel&) = delete;
  MethodChannel& operator=(const MethodChannel&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  void setMethodCallHandler(Handler handler);
  void invokeMethod(const std::string& method, nlohmann::json arguments,
                    std::function<void(MethodResponse)> onResponse = {});

 private:
  Messenger& messenger_;
  std::string name_;
  bool handling_ = false;  // only a channel that handles calls removes the handler when it goes
};

}  // namespace engine
