/*
 * Turns loosely typed JSON values into booleans, integers, texts and dates, giving a default or
 * none where nothing fits. Integers and numeric dates share truncatedNumber, so the 64-bit range
 * check sits in one place. The integer and text readers come in pairs: intFromJson adds a 0 to its
 * nullable form, while nullableStringFromJson turns the empty text into none. The last three
 * functions wrap strict readers and only supply the default.
 */
#include "shared/src/models/chat/agent_json_coercion.h"

#include <cmath>

#include "platform/json/format_error.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// 10^12: the largest number read as seconds rather than milliseconds.
constexpr std::int64_t kLargestSeconds = 1000000000000;
// The instants a date-time can hold, in milliseconds either side of the epoch.
constexpr std::int64_t kMillisecondRange = 8640000000000000;

// A JSON number truncated toward zero, or none when it is no number or out of the 64-bit range.
std::optional<std::int64_t> truncatedNumber(const Json& value) {
  if (value.is_number_float()) {
    const double truncated = std::trunc(value.get<double>());
    constexpr double kLimit = 9223372036854775808.0;
    // kLimit is 2^63, which a double holds exactly, whereas INT64_MAX would round up to it; hence
    // the strict upper bound. NaN fails both comparisons, so the negated test makes it none as
    // well and the cast stays defined.
    if (!(truncated >= -kLimit && truncated < kLimit)) return std::nullopt;
    return static_cast<std::int64_t>(truncated);
  }
  // Tested before is_number_integer, which also holds for unsigned numbers: 9223372036854775808
  // must end as none here, not wrap to a negative value below.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

bool boolFromJson(const Json* value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  // Compared without truncation, so 0.5 is true here although intFromJson gives 0 for it.
  if (value->is_number()) return value->get<double>() != 0.0;
  if (value->is_string()) {
    const std::string text = lowerText(trimText(value->get_ref<const std::string&>()));
    return text == "true" || text == "1" || text == "yes";
  }
  return false;
}

std::int64_t intFromJson(const Json* value) { return nullableIntFromJson(value).value_or(0); }

std::optional<std::int64_t> nullableIntFromJson(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_number()) return truncatedNumber(*value);
  if (value->is_string()) return parseDecimalInt(value->get_ref<const std::string&>());
  return std::nullopt;
}

std::string stringFromJson(const Json* value) {
  if (!value || value->is_null()) return {};
  const std::string text = jsonTextForm(*value);
  return std::string(trimText(text));
}

std::optional<std::string> nullableStringFromJson(const Json* value) {
  std::string text = stringFromJson(value);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<DateTime> dateTimeFromJson(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const std::optional<std::int64_t> number = truncatedNumber(*value);
    if (!number || *number <= 0) return std::nullopt;
    // 1700000000 is taken as seconds and becomes 1700000000000, a number that would itself be
    // taken as milliseconds. The range check must precede the step to microseconds: 8.64 * 10^15
    // times 1000 still fits 64 bits.
    const std::int64_t millis = *number <= kLargestSeconds ? *number * 1000 : *number;
    if (millis > kMillisecondRange) return std::nullopt;
    return DateTime::fromMicrosecondsSinceEpoch(millis * 1000, false);
  }
  if (value->is_string()) {
    const std::string_view text = trimText(value->get_ref<const std::string&>());
    if (text.empty()) return std::nullopt;
    return parseDateTimeLeniently(text);
  }
  return std::nullopt;
}

std::optional<DateTime> parseDateTimeLeniently(std::string_view text) {
  try {
    return DateTime::parse(text);
  } catch (const DateFormatError&) {
    return std::nullopt;
  }
}

std::string readTextOr(const Json& object, std::string_view key, std::string_view fallback) {
  if (auto text = readString(object, key)) return std::move(*text);
  return std::string(fallback);
}

bool readBoolOr(const Json& object, std::string_view key, bool fallback) {
  return readBool(object, key).value_or(fallback);
}

Json readObjectOrEmpty(const Json& object, std::string_view key) {
  const Json* found = readObject(object, key);
  return found ? *found : Json::object();
}

}  // namespace tessarel
