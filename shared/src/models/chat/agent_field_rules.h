#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The field rules of the agent wire beneath the records' field lists (record_fields.h): its tolerant readers,
// which never fail, and its strict ones with their own defaults. All of them only read: the agent records are
// decoded, never written back.

// Any number truncated, or decimal text (agent_json_coercion.h's intFromJson); `numbersOnly` takes JSON numbers
// alone. Anything else reads as none, so it never fails.
struct CoercedIntegerRule {
  using Type = std::int64_t;
  bool numbersOnly = false;

  [[nodiscard]] std::optional<std::int64_t> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (numbersOnly && value && !value->is_number()) return std::nullopt;
    return nullableIntFromJson(value);
  }
  [[nodiscard]] Json put(std::int64_t value, std::string_view) const { return value; }
};
inline constexpr CoercedIntegerRule coercedInteger{};
inline constexpr CoercedIntegerRule coercedNumber{.numbersOnly = true};

// The trimmed text form of any value, none when that is empty; where `otherKeys` name more keys, the first key
// whose value is not null counts, even when its text is empty. Never fails.
struct CoercedTextRule {
  using Type = std::string;
  const char* otherKeys[2] = {nullptr, nullptr};

  [[nodiscard]] std::optional<std::string> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    for (const char* other : otherKeys) {
      if (!value && other) value = findValue(object, other);
    }
    return nullableStringFromJson(value);
  }
  [[nodiscard]] Json put(const std::string& value, std::string_view) const { return value; }
  [[nodiscard]] constexpr CoercedTextRule orUnder(const char* first, const char* second = nullptr) const {
    return {{first, second}};
  }
};
inline constexpr CoercedTextRule coercedText{};

// A boolean, a number other than 0, or "true", "1" or "yes" in any case (agent_json_coercion.h's boolFromJson);
// where `otherKey` names a second key, it counts when the first is absent or null. Never fails.
struct CoercedFlagRule {
  using Type = bool;
  const char* otherKey = nullptr;

  [[nodiscard]] std::optional<bool> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value && otherKey) value = findValue(object, otherKey);
    return boolFromJson(value);
  }
  [[nodiscard]] Json put(bool value, std::string_view) const { return value; }
  [[nodiscard]] constexpr CoercedFlagRule orUnder(const char* other) const { return {other}; }
};
inline constexpr CoercedFlagRule coercedFlag{};

// Seconds or milliseconds since the epoch, or ISO-8601 text (agent_json_coercion.h's dateTimeFromJson); anything
// else reads as none.
struct CoercedDateRule {
  using Type = DateTime;
  [[nodiscard]] std::optional<DateTime> get(const Json& object, std::string_view key) const {
    return dateTimeFromJson(findValue(object, key));
  }
  [[nodiscard]] Json put(const DateTime& value, std::string_view) const { return value.toIso8601Utc(); }
};
inline constexpr CoercedDateRule coercedDate{};

// ISO-8601 text parsed leniently: another text, and a value of another type, read as none. With `required` what
// reads as none is a FormatError "Invalid <key>: " and the value.
struct LenientDateRule {
  using Type = DateTime;
  bool required = false;

  [[nodiscard]] std::optional<DateTime> get(const Json& object, std::string_view key) const;
  // What a date that is not optional holds before it is read: a required one never keeps it.
  [[nodiscard]] DateTime fallback() const { return DateTime::fromMicrosecondsSinceEpoch(0, true); }
  [[nodiscard]] Json put(const DateTime& value, std::string_view) const { return value.toIso8601Utc(); }
};
inline constexpr LenientDateRule lenientDate{};
inline constexpr LenientDateRule requiredLenientDate{.required = true};

// Text, trimmed, blank reading as none; a value that is no text is a type error.
struct TrimmedTextRule : TextRule {
  [[nodiscard]] std::optional<std::string> get(const Json& object, std::string_view key) const;
};
inline constexpr TrimmedTextRule trimmedText{};

// A boolean that only the JSON boolean true sets; anything else reads as false.
struct OnlyTrueRule {
  using Type = bool;
  [[nodiscard]] std::optional<bool> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    return value && value->is_boolean() && value->get<bool>();
  }
  [[nodiscard]] Json put(bool value, std::string_view) const { return value; }
};
inline constexpr OnlyTrueRule onlyTrue{};

// The text elements of an array, others skipped; a value that is no array is a type error.
struct TextEntriesRule {
  using Type = std::vector<std::string>;
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    return readStringEntries(object, key);
  }
  [[nodiscard]] Json put(const Type& value, std::string_view) const { return value; }
};
inline constexpr TextEntriesRule textEntries{};

// The object under the key decoded by T::fromJson, held by value. A value that is no object is a type error, or
// with `lenient` reads as none.
template <class T>
struct NestedRule {
  using Type = T;
  static constexpr std::string_view kExpected = "object";
  bool lenient = false;

  [[nodiscard]] std::optional<T> get(const Json& object, std::string_view key) const {
    const Json* value = lenient ? findValue(object, key) : readObject(object, key);
    if (!value || !value->is_object()) return std::nullopt;
    const NestingGuard nested(key);
    return T::fromJson(*value);
  }
  [[nodiscard]] Json put(const T& value, std::string_view key) const {
    const NestingGuard nested(key);
    return value.toJson();
  }
};
template <class T>
inline constexpr NestedRule<T> nested{};
template <class T>
inline constexpr NestedRule<T> nestedIfObject{.lenient = true};

// The object elements of an array, each decoded by T::fromJson, others skipped. A value that is no array is a type
// error, or with `lenient` reads as none.
template <class T>
struct ObjectEntriesRule {
  using Type = std::vector<T>;
  static constexpr std::string_view kExpected = "array";
  bool lenient = false;

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* array = lenient ? findValue(object, key) : readArray(object, key);
    if (!array || !array->is_array()) return std::nullopt;
    const NestingGuard nested(key);
    Type list;
    for (const Json& element : *array) {
      if (element.is_object()) list.push_back(T::fromJson(element));
    }
    return list;
  }
  [[nodiscard]] Json put(const Type& list, std::string_view key) const {
    const NestingGuard nested(key);
    Json array = Json::array();
    for (const T& element : list) array.push_back(element.toJson());
    return array;
  }
};
template <class T>
inline constexpr ObjectEntriesRule<T> objectEntries{};
template <class T>
inline constexpr ObjectEntriesRule<T> objectEntriesIfList{.lenient = true};

// A JSON object kept as received, or none; a value of another type is a type error, or with `lenient` none. One
// nesting deeper than kMaxNestingDepth, which no copy or dump of it could survive, is a FormatError, or with
// `lenient` none.
struct KeptObjectRule {
  using Type = Json;
  static constexpr std::string_view kExpected = "object";
  bool lenient = false;
  bool emptyWhenAbsent = false;

  [[nodiscard]] std::optional<Json> get(const Json& object, std::string_view key) const {
    const Json* value = lenient ? findValue(object, key) : readObject(object, key);
    if (!value || !value->is_object()) return std::nullopt;
    return kept(*value, key);
  }
  [[nodiscard]] std::optional<Json> kept(const Json& value, std::string_view key) const {
    if (lenient && !isShallow(value)) return std::nullopt;
    return shallowValue(value, key);
  }
  [[nodiscard]] std::optional<Json> absent() const {
    return emptyWhenAbsent ? std::optional<Json>(Json::object()) : std::nullopt;
  }
  [[nodiscard]] Json put(const Json& value, std::string_view) const { return value; }
  // What reads as none is an empty object.
  [[nodiscard]] constexpr KeptObjectRule orEmpty() const { return {lenient, true}; }
};
inline constexpr KeptObjectRule keptObject{};
inline constexpr KeptObjectRule keptObjectIfAny{.lenient = true};

// A value that must be an array when present, read for its type alone (with checked()).
struct AnyArrayRule {
  using Type = bool;
  [[nodiscard]] std::optional<bool> get(const Json& object, std::string_view key) const {
    return readArray(object, key) != nullptr;
  }
};
inline constexpr AnyArrayRule anyArray{};

// Any JSON number, as readDouble.
inline constexpr ScalarRule<double, readDouble> anyNumber{};

}  // namespace tessarel
