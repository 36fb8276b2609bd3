#include "shared/src/theme/color_json.h"

#include <cstdint>
#include <string>

namespace tessarel {

Color colorFromJson(const Json& value, std::string_view what) {
  if (value.is_number_unsigned()) return Color{static_cast<std::uint32_t>(value.get<std::uint64_t>())};
  if (value.is_number_integer()) return Color{static_cast<std::uint32_t>(value.get<std::int64_t>())};
  throw JsonTypeError(std::string(what), "integer", jsonTypeName(value));
}

Json colorToJson(Color color) { return Json(static_cast<std::uint64_t>(color.argb)); }

}  // namespace tessarel
