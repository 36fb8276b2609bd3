#include "engine/codec/json_method_codec.h"

#include <glib.h>

namespace engine {
namespace {

constexpr const char* kBytesKey = "$bytes";

// JSON text has no bytes, so a binary value travels as {"$bytes": base64}; only trees holding one are rewritten.
bool holdsBinary(const nlohmann::json& value) {
  if (value.is_binary()) return true;
  if (!value.is_structured()) return false;
  for (const auto& item : value) {
    if (holdsBinary(item)) return true;
  }
  return false;
}

nlohmann::json withBinaryAsText(const nlohmann::json& value) {
  if (value.is_binary()) {
    const auto& bytes = value.get_binary();
    gchar* text = g_base64_encode(bytes.data(), bytes.size());
    nlohmann::json wrapped = {{kBytesKey, text}};
    g_free(text);
    return wrapped;
  }
  if (!holdsBinary(value)) return value;
  nlohmann::json copy = value.is_array() ? nlohmann::json::array() : nlohmann::json::object();
  if (value.is_array()) {
    for (const auto& item : value) copy.push_back(withBinaryAsText(item));
  } else {
    for (const auto& [key, item] : value.items()) copy[key] = withBinaryAsText(item);
  }
  return copy;
}

void restoreBinary(nlohmann::json& value) {
  if (value.is_object() && value.size() == 1) {
    auto text = value.find(kBytesKey);
    if (text != value.end() && text->is_string()) {
      gsize length = 0;
      guchar* decoded = g_base64_decode(text->get_ref<const std::string&>().c_str(), &length);
      value = nlohmann::json::binary(Bytes(decoded, decoded + length));
      g_free(decoded);
      return;
    }
  }
  if (value.is_structured()) {
    for (auto& item : value) restoreBinary(item);
  }
}

Bytes toBytes(const nlohmann::json& value) {
  const std::string text = withBinaryAsText(value).dump();
  return Bytes(text.begin(), text.end());
}

std::optional<nlohmann::json> parse(const Bytes& bytes) {
  auto value = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  restoreBinary(value);
  return value;
}

}  // namespace

MethodResponse MethodResponse::success(nlohmann::json result) {
  MethodResponse response;
  response.kind = Kind::success;
  response.result = std::move(result);
  return response;
}

MethodResponse MethodResponse::error(std::string code, std::string message, nlohmann::json details) {
  MethodResponse response;
  response.kind = Kind::error;
  response.code = std::move(code);
  response.message = std::move(message);
  response.details = std::move(details);
  return response;
}

MethodResponse MethodResponse::notImplemented() { return MethodResponse{}; }

Bytes JsonMethodCodec::encodeCall(const MethodCall& call) {
  return toBytes({{"method", call.method}, {"args", call.arguments}});
}

std::optional<MethodCall> JsonMethodCodec::decodeCall(const Bytes& bytes) {
  auto value = parse(bytes);
  if (!value || !value->is_object()) return std::nullopt;
  auto method = value->find("method");
  if (method == value->end() || !method->is_string()) return std::nullopt;
  MethodCall call{method->get<std::string>(), nullptr};
  if (auto args = value->find("args"); args != value->end()) call.arguments = *args;
  return call;
}

Bytes JsonMethodCodec::encodeResponse(const MethodResponse& response) {
  switch (response.kind) {
    case MethodResponse::Kind::success:
      return toBytes({{"result", response.result}});
    case MethodResponse::Kind::error:
      return toBytes(
          {{"error", {{"code", response.code}, {"message", response.message}, {"details", response.details}}}});
    case MethodResponse::Kind::notImplemented:
      break;
  }
  return {};
}

MethodResponse JsonMethodCodec::decodeResponse(const Bytes& bytes) {
  if (bytes.empty()) return MethodResponse::notImplemented();
  auto value = parse(bytes);
  if (value && value->is_object()) {
    if (auto result = value->find("result"); result != value->end()) {
      return MethodResponse::success(*result);
    }
    if (auto error = value->find("error"); error != value->end() && error->is_object()) {
      auto text = [&](const char* key) {
        auto it = error->find(key);
        return it != error->end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      auto details = error->find("details");
      return MethodResponse::error(text("code"), text("message"),
                                   details != error->end() ? *details : nlohmann::json());
    }
  }
  return MethodResponse::error("malformed_response", "The channel answered with an unreadable message");
}

}  // namespace engine
