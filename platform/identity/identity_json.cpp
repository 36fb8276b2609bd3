/*
 * Reads single fields out of a parsed reply and turns a wrong shape into a CognitoError. The
 * readers go through member, which folds an absent field and a null one into nullptr, and then
 * check the type themselves before converting. requiredString builds on optionalString and makes
 * absence an error too.
 */
#include "platform/identity/identity_json.h"

#include "platform/identity/cognito_error.h"

namespace tessarel::platform::identity_json {
namespace {

// The returned pointer refers into the caller's document. The object check comes first, so an
// array or a bare string as the reply is an error rather than a missing field.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object())
    throw CognitoError("InvalidResponse", "The identity service sent a reply that is not an object");
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

[[noreturn]] void wrongType(std::string_view key, const char* expected) {
  throw CognitoError("InvalidResponse",
                     "The identity service sent \"" + std::string(key) + "\" that is not " + expected);
}

}  // namespace

std::optional<std::string> optionalString(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) wrongType(key, "a string");
  return value->get<std::string>();
}

std::string requiredString(const nlohmann::json& object, std::string_view key) {
  auto value = optionalString(object, key);
  // Only absent or null counts as missing here; an empty string is returned as it is.
  if (!value) throw CognitoError("InvalidResponse", "The identity service sent no \"" + std::string(key) + "\"");
  return std::move(*value);
}

std::optional<bool> optionalBool(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) wrongType(key, "a boolean");
  return value->get<bool>();
}

std::optional<double> optionalNumber(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_number_integer()) return static_cast<double>(value->get<std::int64_t>());
  if (value->is_number_unsigned()) return static_cast<double>(value->get<std::uint64_t>());
  if (value->is_number_float()) return value->get<double>();
  // No return follows because wrongType is [[noreturn]] and leaves by throwing.
  wrongType(key, "a number");
}

// The result points into the object passed in, so that document must outlive it and stay
// unmodified; calling this on a temporary would leave a dangling pointer.
const nlohmann::json* optionalObject(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = member(object, key);
  if (value != nullptr && !value->is_object()) wrongType(key, "an object");
  return value;
}

const nlohmann::json* optionalArray(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = member(object, key);
  if (value != nullptr && !value->is_array()) wrongType(key, "an array");
  return value;
}

}  // namespace tessarel::platform::identity_json
