#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/utils/date_time.h"
#include "shared/src/utils/json_reader.h"

namespace tessarel {

// Readers the REST clients' own records share beyond json_reader.h.

// The texts of the array under `key`, in reply order; entries that are not texts are skipped. Absent or null give
// none; a value that is no array is a JsonTypeError.
[[nodiscard]] std::optional<std::vector<std::string>> readTextList(const Json& object, std::string_view key);

// The ISO-8601 date under `key`, parsed strictly: DateFormatError naming the key for a bad text, JsonTypeError for
// none or another type.
[[nodiscard]] DateTime requireStrictDate(const Json& object, std::string_view key);
// As requireStrictDate, but absent or null give none.
[[nodiscard]] std::optional<DateTime> readStrictDate(const Json& object, std::string_view key);
// A text that is no ISO-8601 date reads as none; a value that is no text is still a JsonTypeError.
[[nodiscard]] std::optional<DateTime> readLenientDate(const Json& object, std::string_view key);

}  // namespace tessarel
