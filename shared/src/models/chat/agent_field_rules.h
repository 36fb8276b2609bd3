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

}  // namespace tessarel
