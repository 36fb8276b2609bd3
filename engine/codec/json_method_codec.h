#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// One call on a method channel: the method's name and its arguments (null when it takes none).
struct MethodCall {
  std::string method;
  nlohmann::json arguments;
};

// The answer to a call: a result, an error with code, message and details, or not implemented
// (no handler on the channel, or a method the handler does not know).
struct MethodResponse {
  enum class Kind { success, error, notImplemented };

  Kind kind = Kind::notImplemented;
  nlohmann::json result;
  std::string code;
  std::string message;
  nlohmann::json details;

  [[nodiscard]] static MethodResponse success(nlohmann::json result = nullptr);
  [[nodiscard]] static MethodResponse error(std::string code, std::string message = {},
                                            nlohmann::json details = nullptr);
  [[nodiscard]] static MethodResponse notImplemented();
};

// The wire form of method channels: a call is {"method": name, "args": value}; a success is
// {"result": value}, an error {"error": {"code", "message", "details"}}, and an empty message means
// not implemented. A binary value (nlohmann::json::binary) arrives as a binary value: on the wire it is
// {"$bytes": its base64}. Both sides of a channel use this one codec.
class JsonMethodCodec {
 public:
  [[nodiscard]] static Bytes encodeCall(const MethodCall& call);
  // None when the bytes are no call (not JSON, not an object, or without a text "method").
  [[nodiscard]] static std::optional<MethodCall> decodeCall(const Bytes& bytes);
  [[nodiscard]] static Bytes encodeResponse(const MethodResponse& response);
  // Malformed bytes decode as an error with code "malformed_response".
  [[nodiscard]] static MethodResponse decodeResponse(const Bytes& bytes);
};

}  // namespace engine
