#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/json_text_form.h"

namespace tessarel {

// The tolerant readers of the agent wire: none of them fails, whatever the value. Each takes the value found (null
// for an absent key; see findValue) or a JSON null.

// A boolean as is; a number is true unless 0; a text is true for "true", "1" or "yes" after trimming, in any case;
// anything else false.
[[nodiscard]] bool boolFromJson(const Json* value);
// An integer as is; another number truncated toward zero; a text parsed as a decimal integer (0 when it is none);
// anything else 0.
[[nodiscard]] std::int64_t intFromJson(const Json* value);
// As intFromJson, but none where that gives 0 for want of a number.
[[nodiscard]] std::optional<std::int64_t> nullableIntFromJson(const Json* value);
// Null gives the empty text; anything else its text form, trimmed.
[[nodiscard]] std::string stringFromJson(const Json* value);
// As stringFromJson; the empty result is none.
[[nodiscard]] std::optional<std::string> nullableStringFromJson(const Json* value);
// A number, truncated: none when not above 0, seconds since the epoch up to 10^12, milliseconds above; a text,
// trimmed, through the lenient ISO-8601 parse; anything else none. Numbers give local time.
[[nodiscard]] std::optional<DateTime> dateTimeFromJson(const Json* value);

// An ISO-8601 date-time, or none for a text that is no date-time.
[[nodiscard]] std::optional<DateTime> parseDateTimeLeniently(std::string_view text);

// Strict reads with the agent wire's defaults: absent and null give the default, another JSON type is a
// JsonTypeError naming the key.
[[nodiscard]] std::string readTextOr(const Json& object, std::string_view key, std::string_view fallback = {});
[[nodiscard]] bool readBoolOr(const Json& object, std::string_view key, bool fallback = false);
// The object under `key` copied, or an empty object.
[[nodiscard]] Json readObjectOrEmpty(const Json& object, std::string_view key);

}  // namespace tessarel
