/*
 * Speaks the JSON method codec over the raw transport, in both directions. invoke encodes a call
 * and completes a future with the decoded answer, which resultOf turns into a value or an
 * exception. setMethodCallHandler wraps a handler so that every incoming message is decoded,
 * handled and answered within the same callback.
 */
#include "platform/channels/plugin_channel.h"

namespace tessarel::platform {

// Code "start_failed" with message "busy" reads "start_failed: busy". The base is initialised
// first, so both strings are still whole when it reads them.
PluginChannelError::PluginChannelError(std::string code, std::string message)
    : std::runtime_error(message.empty() ? code : code + ": " + message),
      code_(std::move(code)),
      message_(std::move(message)) {}

PluginChannel::PluginChannel(ChannelTransport& transport, std::string name)
    : transport_(transport), name_(std::move(name)) {}

PluginChannel::~PluginChannel() {
  // A channel that only sends must not clear the name, as another object may be handling it.
  if (handling_) transport_.setHandler(name_, {});
}

Future<engine::MethodResponse> PluginChannel::invoke(std::string method, nlohmann::json arguments) {
  Completer<engine::MethodResponse> completer;
  Future<engine::MethodResponse> answer = completer.future();
  transport_.send(name_, engine::JsonMethodCodec::encodeCall({std::move(method), std::move(arguments)}),
                  [completer](ChannelTransport::Bytes reply) {
                    completer.complete(engine::JsonMethodCodec::decodeResponse(reply));
                  });
  return answer;
}

void PluginChannel::setMethodCallHandler(Handler handler) {
  handling_ = static_cast<bool>(handler);
  if (!handler) {
    transport_.setHandler(name_, {});
    return;
  }
  transport_.setHandler(name_, [handler = std::move(handler)](ChannelTransport::Bytes message,
                                                              ChannelTransport::Reply respond) {
    std::optional<engine::MethodCall> call = engine::JsonMethodCodec::decodeCall(message);
    // Stays the answer when decoding yields no call.
    engine::MethodResponse response = engine::MethodResponse::error("malformed_call", "The message is no method call");
    if (call) {
      // An exception must not unwind into the engine's C callback.
      try {
        response = handler(*call);
      } catch (const std::exception& error) {
        response = engine::MethodResponse::error("handler_failed", error.what());
      }
    }
    respond(engine::JsonMethodCodec::encodeResponse(response));
  });
}

nlohmann::json PluginChannel::resultOf(const engine::MethodResponse& response) {
  switch (response.kind) {
    case engine::MethodResponse::Kind::success:
      return response.result;
    case engine::MethodResponse::Kind::error:
      throw PluginChannelError(response.code, response.message);
    case engine::MethodResponse::Kind::notImplemented:
      break;
  }
  throw PluginChannelError(PluginChannelError::kNotImplemented, "Nothing handles the call");
}

}  // namespace tessarel::platform
