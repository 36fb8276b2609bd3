#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// Readers the REST clients' own records share beyond json_reader.h.

// The ISO-8601 date under `key`, parsed strictly: DateFormatError naming the key for a bad text, JsonTypeError for
// none or another type.
[[nodiscard]] DateTime requireStrictDate(const Json& object, std::string_view key);
// As requireStrictDate, but absent or null give none.
[[nodiscard]] std::optional<DateTime> readStrictDate(const Json& object, std::string_view key);
// A text that is no ISO-8601 date reads as none; a value that is no text is still a JsonTypeError.
[[nodiscard]] std::optional<DateTime> readLenientDate(const Json& object, std::string_view key);

}  // namespace tessarel
