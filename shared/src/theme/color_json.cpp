/*
 * Turns JSON integers into packed colours and back, and gives the field rules their reads and
 * writes. Both rules read through colorFromJson, so a single colour and a list element accept the
 * same values and fail with the same error type.
 */
#include "shared/src/theme/color_json.h"

#include <cstdint>
#include <string>

namespace tessarel {

Color colorFromJson(const Json& value, std::string_view what) {
  // The cast keeps the value modulo 2^32: 0x1FF39BF97 reads as 0xFF39BF97, and on the signed path
  // below -1 becomes 0xFFFFFFFF.
  if (value.is_number_unsigned()) return Color{static_cast<std::uint32_t>(value.get<std::uint64_t>())};
  if (value.is_number_integer()) return Color{static_cast<std::uint32_t>(value.get<std::int64_t>())};
  throw JsonTypeError(std::string(what), "integer", jsonTypeName(value));
}

Json colorToJson(Color color) { return Json(static_cast<std::uint64_t>(color.argb)); }

std::optional<Color> ColorRule::get(const Json& object, std::string_view key) const {
  const Json* value = findValue(object, key);
  if (!value) return std::nullopt;
  return colorFromJson(*value, key);
}

std::optional<std::vector<Color>> ColorListRule::get(const Json& object, std::string_view key) const {
  const Json* list = readArray(object, key);
  if (!list) return std::nullopt;
  const std::string element = std::string(key) + "[]";
  std::vector<Color> colors;
  // One bad element throws out of the loop, so a partial list is never returned.
  for (const Json& value : *list) colors.push_back(colorFromJson(value, element));
  return colors;
}

Json ColorListRule::put(const std::vector<Color>& colors, std::string_view) const {
  Json list = Json::array();
  for (Color color : colors) list.push_back(colorToJson(color));
  return list;
}

}  // namespace tessarel
