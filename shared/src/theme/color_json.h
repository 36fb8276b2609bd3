#pragma once

#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// A colour from a JSON integer: only its low 32 bits count, as 0xAARRGGBB. Any other JSON type is a
// JsonTypeError naming `what`.
[[nodiscard]] Color colorFromJson(const Json& value, std::string_view what);
// The 32-bit value as an unsigned integer (0xFF39BF97 is 4281974679).
[[nodiscard]] Json colorToJson(Color color);

}  // namespace tessarel
