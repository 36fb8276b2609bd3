#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// Wire rules that the records share beneath their field lists (record_fields.h) beyond the generic ones of
// platform/json: numbers that may arrive as text, and dates taken now or written as held.

// A JSON number, or text holding a decimal number (blanks around it allowed); text that is no number throws
// FormatError naming the key, another JSON type JsonTypeError. A number that is not finite is a FormatError.
[[nodiscard]] std::optional<double> readNumberOrDecimalText(const Json& object, std::string_view key);
// As readNumberOrDecimalText, but text that is no number, and a number that is not finite, read as none.
[[nodiscard]] std::optional<double> readNumberOrLooseText(const Json& object, std::string_view key);
// A finite JSON number or numeric text; anything else reads as none. Never throws.
[[nodiscard]] std::optional<double> readLooseNumber(const Json& object, std::string_view key);
// The same rules for one value already found (null reads as none).
[[nodiscard]] std::optional<double> asNumberOrDecimalText(const Json& value, std::string_view what);
[[nodiscard]] std::optional<double> asLooseNumber(const Json& value);

// Now, as local time: the date a record takes when the wire leaves it out.
[[nodiscard]] DateTime localNow();

// ISO-8601 in the value's own zone: UTC ends in "Z", local time carries no zone designator. Milliseconds
// always, microseconds only when not zero.
[[nodiscard]] std::string formatDateTimeAsHeld(const DateTime& value);

}  // namespace tessarel
