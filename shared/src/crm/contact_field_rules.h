#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_bounds.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_rules.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/utils/json_text_form.h"

namespace tessarel {

// The value rules of the contact records' field lists (contact.cpp, contact_funnel.cpp, contact_page.cpp) beyond
// those every record has: texts taken as the text form of any JSON value, and the contact wire's dates.

// The text form of a value (jsonTextForm) under `key`; a list or an object nesting deeper than kMaxNestingDepth,
// which writing out could not survive, is a FormatError naming the key.
[[nodiscard]] std::string boundedTextForm(const Json& value, std::string_view key);

// The text form of any value (boundedTextForm); absent and null read as none.
struct TextFormRule {
  using Type = std::string;
  static constexpr std::string_view kExpected = "value";
  const char* orElseValue = nullptr;

  [[nodiscard]] std::optional<std::string> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    return value ? std::optional<std::string>(boundedTextForm(*value, key)) : std::nullopt;
  }
  [[nodiscard]] std::optional<std::string> absent() const {
    return orElseValue ? std::optional<std::string>(orElseValue) : std::nullopt;
  }
  [[nodiscard]] Json put(const std::string& value, std::string_view) const { return value; }
  [[nodiscard]] constexpr TextFormRule orElse(const char* value) const { return {value}; }
};
inline constexpr TextFormRule textForm{};

// A list of the bounded text forms of its elements, with `dropBlank` those blank after trimming left out (the others
// stay untrimmed). A value that is no list is a type error; absent and null read as an empty list.
struct TextFormListRule {
  using Type = std::vector<std::string>;
  static constexpr std::string_view kExpected = "array";
  bool dropBlank = false;

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const;
  [[nodiscard]] Json put(const Type& list, std::string_view) const { return list; }
};
inline constexpr TextFormListRule textFormList{};
inline constexpr TextFormListRule textFormListWithoutBlanks{.dropBlank = true};

// A date read from the text form of any value; whatever is no date reads as none, so it never fails.
struct DateOfTextFormRule {
  using Type = DateTime;
  [[nodiscard]] std::optional<DateTime> get(const Json& object, std::string_view key) const;
  [[nodiscard]] Json put(const DateTime& value, std::string_view) const { return formatDateTimeAsHeld(value); }
};
inline constexpr DateOfTextFormRule dateOfTextForm{};

// A date in ISO-8601 text, a text that is no date reading as none and another JSON type a type error.
inline constexpr DateRule lenientDate{.asHeld = true, .reading = {.badTextIsNone = true}};
// A date that must be ISO-8601 text ("" too is a DateFormatError); now when absent or null.
inline constexpr DateRule strictDate = DateRule{.asHeld = true, .reading = {.emptyIsNone = false}}.orNow();

// A licence or an insurance: T::tryFromJson of the value, one nesting level down; a value that is no object reads as
// none rather than failing. Written as the record's JSON form.
template <class T>
struct DetailsRule {
  using Type = T;
  [[nodiscard]] std::optional<T> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value || !value->is_object()) return std::nullopt;
    const NestingGuard nested(key);
    return T::tryFromJson(*value);
  }
  [[nodiscard]] Json put(const T& value, std::string_view key) const {
    const NestingGuard nested(key);
    return value.toJson();
  }
};
template <class T>
inline constexpr DetailsRule<T> detailsIfObject{};

// The record of `kFields` read from `object`, which must be an object (else a type error naming `what`).
template <class T, const auto& kFields>
[[nodiscard]] T readContactRecord(const Json& object, std::string_view what) {
  T record;
  readFields<kFields>(record, expectObject(object, what));
  return record;
}

}  // namespace tessarel
