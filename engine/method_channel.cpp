#include "engine/method_channel.h"

namespace engine {

MethodResult::MethodResult(Responder responder) : responder_(std::move(responder)) {}

void MethodResult::respond(const MethodResponse& response) const {
  responder_.respond(JsonMethodCodec::encodeResponse(response));
}

void MethodResult::success(nlohmann::json result) const { respond(MethodResponse::success(std::move(result))); }

void MethodResult::error(std::string code, std::string message, nlohmann::json details) const {
  respond(MethodResponse::error(std::move(code), std::move(message), std::move(details)));
}

void MethodResult::notImplemented() const { respond(MethodResponse::notImplemented()); }

MethodChannel::MethodChannel(Messenger& messenger, std::string name) : messenger_(messenger), name_(std::move(name)) {}

MethodChannel::~MethodChannel() {
  if (handling_) messenger_.setHandler(name_, {});
}

void MethodChannel::setMethodCallHandler(Handler handler) {
  handling_ = static_cast<bool>(handler);
  if (!handler) {
    messenger_.setHandler(name_, {});
    return;
  }
  messenger_.setHandler(name_, [handler = std::move(handler)](Bytes message, Responder responder) {
    MethodResult result(std::move(responder));
    auto call = JsonMethodCodec::decodeCall(message);
    if (!call) {
      result.error("malformed_call", "The message is no method call");
      return;
    }
    handler(std::move(*call), result);
  });
}

void MethodChannel::invokeMethod(const std::string& method, nlohmann::json arguments,
                                 std::function<void(MethodResponse)> onResponse) {
  messenger_.send(name_, JsonMethodCodec::encodeCall({method, std::move(arguments)}),
                  [onResponse = std::move(onResponse)](Bytes answer) {
                    if (onResponse) onResponse(JsonMethodCodec::decodeResponse(answer));
                  });
}

}  // namespace engine
