#pragma once

#include <cstdint>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// Replaces, anywhere inside `value`, every text "@today" or "@today+2d" / "@today-3d" by the moment at 12:00 UTC of
// that calendar date counted from the local date of `startWallMillis`, as ISO-8601 UTC text: noon UTC keeps the
// same calendar date in every zone from UTC-11 to UTC+11, so seeded dates read as the day they name. Other texts,
// "@today" followed by anything else included, stay as they are. "@month", "@month+2m" and "@month-7m" become the
// period key ("2026-03") of the local month of `startWallMillis` moved by that many months.
void resolveRelativeDates(Json& value, std::int64_t startWallMillis);

}  // namespace tessarel::devbackend
