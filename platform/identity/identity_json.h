#pragma once

// Strict reads of the identity services' JSON replies: absent and null read as none, the right type gives the
// value, any other type throws CognitoError("InvalidResponse") naming the field. nlohmann's own conversions would
// turn true into 1; they are not used on wire data.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::platform::identity_json {

[[nodiscard]] std::optional<std::string> optionalString(const nlohmann::json& object, std::string_view key);
[[nodiscard]] std::string requiredString(const nlohmann::json& object, std::string_view key);
[[nodiscard]] std::optional<bool> optionalBool(const nlohmann::json& object, std::string_view key);
// Integers and reals alike (some services send epoch seconds as reals).
[[nodiscard]] std::optional<double> optionalNumber(const nlohmann::json& object, std::string_view key);
// The member when it is an object (or array); none when absent or null.
[[nodiscard]] const nlohmann::json* optionalObject(const nlohmann::json& object, std::string_view key);
[[nodiscard]] const nlohmann::json* optionalArray(const nlohmann::json& object, std::string_view key);

}  // namespace tessarel::platform::identity_json
