#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/format_error.h"

// Compiled once, in json_reader.cpp, rather than in every file that reads or writes JSON.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template struct nlohmann::ordered_map<std::string, nlohmann::ordered_json, std::less<>>;
extern template class nlohmann::detail::serializer<nlohmann::ordered_json>;
// The parsers of text in a std::string and in a string literal, which the tests run by the hundred.
extern template class nlohmann::detail::lexer<nlohmann::ordered_json,
                                              nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
extern template class nlohmann::detail::lexer<nlohmann::ordered_json,
                                              nlohmann::detail::iterator_input_adapter<const char*>>;
extern template class nlohmann::detail::parser<nlohmann::ordered_json,
                                               nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
extern template class nlohmann::detail::parser<nlohmann::ordered_json,
                                               nlohmann::detail::iterator_input_adapter<const char*>>;
extern template class nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;
extern template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::ordered_json>;

namespace tessarel {

// Wire JSON keeps the order of its keys, so encoders can write them in the documented order.
using Json = nlohmann::ordered_json;

// The one family of strict JSON readers of every layer, platform included. It stays in namespace tessarel: it is
// the wire vocabulary that records, clients and platform code alike read unqualified.

// A JSON value of the wrong type under a field. `field` names the key (or the value's place), `expected`
// the type the reader wanted ("text", "integer", "number", "boolean", "object", "array") and `found` the
// JSON type it got ("string", "integer", "real", "boolean", "object", "array", "null"), or the bound a number broke
// ("integer above 9223372036854775807", "real outside -2^63 to 2^63").
class JsonTypeError : public FormatError {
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

// Outside JSON text decoded with a bound on its nesting (kMaxJsonDepth): malformed or deeper text is a FormatError
// whose message quotes nothing of the text. The one parser of replies, files and streams from outside.
inline constexpr int kMaxJsonDepth = 128;
[[nodiscard]] Json parseJson(std::string_view text);
// The same parser for JSON held inside a text value, where malformed or deeper text reads as none.
[[nodiscard]] std::optional<Json> parseJsonOrNone(std::string_view text);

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

// Lists of texts, by the rule the reply's documentation gives. Absent or null give none for all three.
// Every element must be a text; another element, or a value that is no array, is a JsonTypeError naming `key`.
[[nodiscard]] std::optional<std::vector<std::string>> readStringList(const Json& object, std::string_view key);
// The text elements in order, others skipped; a value that is no array is a JsonTypeError.
[[nodiscard]] std::optional<std::vector<std::string>> readStringEntries(const Json& object, std::string_view key);
// The text elements in order when the value is an array; any other value gives none.
[[nodiscard]] std::optional<std::vector<std::string>> readStringEntriesOfAnyList(const Json& object,
                                                                                 std::string_view key);

// Readers of one value (an array element, a value already found); null reads as none, `what` names the value.
[[nodiscard]] std::optional<std::string> asString(const Json& value, std::string_view what);
[[nodiscard]] std::optional<std::int64_t> asTruncatedInt(const Json& value, std::string_view what);
[[nodiscard]] std::optional<double> asDouble(const Json& value, std::string_view what);

// Any JSON number, as readDouble; one that is not finite (as a value built in memory may hold) is a FormatError.
[[nodiscard]] std::optional<double> readFiniteDouble(const Json& object, std::string_view key);
[[nodiscard]] std::optional<double> asFiniteDouble(const Json& value, std::string_view what);

// A JSON object held under `key` as an object or as the JSON text of one; anything else, an empty object and a
// value nesting deeper than kMaxNestingDepth (json_bounds.h) give an empty object. Never throws: such metadata is a
// convenience, never a reason to refuse a record.
[[nodiscard]] Json readObjectOrObjectText(const Json& object, std::string_view key);

}  // namespace tessarel
