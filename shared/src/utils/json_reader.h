#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tessarel {

// Wire JSON keeps the order of its keys, so encoders can write them in the documented order.
using Json = nlohmann::ordered_json;

// A JSON value of the wrong type under a field. `field` names the key (or the value's place), `expected`
// the type the reader wanted ("text", "integer", "number", "boolean", "object", "array") and `found` the
// JSON type it got ("string", "integer", "real", "boolean", "object", "array", "null").
class JsonTypeError : public std::runtime_error {
 public:
  JsonTypeError(std::string field, std::string expected, std::string found);

  [[nodiscard]] const std::string& field() const { return field_; }
  [[nodiscard]] const std::string& expected() const { return expected_; }
  [[nodiscard]] const std::string& found() const { return found_; }

 private:
  std::string field_;
  std::string expected_;
  std::string found_;
};

// The strict readers through which all wire data is read. On an object, an absent key and a null value
// both read as none; the right JSON type gives the value; any other type throws JsonTypeError. Integers and
// reals are kept apart: an integer reader rejects 3.0 and true, a number reader takes 3 and 3.0, and a
// boolean is never read from a number. nlohmann's implicit conversions and value() are never used.

// The JSON type name used in errors: "integer" and "real" apart.
[[nodiscard]] std::string jsonTypeName(const Json& value);

// `value` itself when it is an object; otherwise a type error naming `what`.
const Json& expectObject(const Json& value, std::string_view what);

// The value under `key`, or nullptr when `object` lacks the key, holds null there, or is no object.
[[nodiscard]] const Json* findValue(const Json& object, std::string_view key);

[[nodiscard]] std::optional<std::string> readString(const Json& object, std::string_view key);
[[nodiscard]] std::optional<std::int64_t> readInt(const Json& object, std::string_view key);
// Any JSON number, integer or real.
[[nodiscard]] std::optional<double> readDouble(const Json& object, std::string_view key);
// Any JSON number, truncated toward zero; a real outside the 64-bit range is a type error.
[[nodiscard]] std::optional<std::int64_t> readTruncatedInt(const Json& object, std::string_view key);
[[nodiscard]] std::optional<bool> readBool(const Json& object, std::string_view key);
// The nested object or array, or nullptr for none.
[[nodiscard]] const Json* readObject(const Json& object, std::string_view key);
[[nodiscard]] const Json* readArray(const Json& object, std::string_view key);

// The same readers where none is a type error too (found "null").
[[nodiscard]] std::string requireString(const Json& object, std::string_view key);
[[nodiscard]] std::int64_t requireInt(const Json& object, std::string_view key);
[[nodiscard]] double requireDouble(const Json& object, std::string_view key);
[[nodiscard]] const Json& requireObject(const Json& object, std::string_view key);
[[nodiscard]] const Json& requireArray(const Json& object, std::string_view key);

// Readers of one value (an array element, a value already found); null reads as none, `what` names the value.
[[nodiscard]] std::optional<std::string> asString(const Json& value, std::string_view what);
[[nodiscard]] std::optional<std::int64_t> asTruncatedInt(const Json& value, std::string_view what);
[[nodiscard]] std::optional<double> asDouble(const Json& value, std::string_view what);

}  // namespace tessarel
