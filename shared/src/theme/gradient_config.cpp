#include "shared/src/theme/gradient_config.h"

#include <cstdio>
#include <functional>

#include "shared/src/theme/color_json.h"
#include "shared/src/theme/hash_combine.h"

namespace tessarel {
namespace {

constexpr GradientDirection kDirections[] = {GradientDirection::vertical, GradientDirection::horizontal,
                                             GradientDirection::diagonalTLBR, GradientDirection::diagonalTRBL};

}  // namespace

std::string_view gradientDirectionName(GradientDirection direction) {
  switch (direction) {
    case GradientDirection::horizontal:
      return "horizontal";
    case GradientDirection::diagonalTLBR:
      return "diagonalTLBR";
    case GradientDirection::diagonalTRBL:
      return "diagonalTRBL";
    case GradientDirection::vertical:
      break;
  }
  return "vertical";
}

std::string gradientDirectionText(GradientDirection direction) {
  return "GradientDirection." + std::string(gradientDirectionName(direction));
}

GradientConfig GradientConfig::fromJson(const Json& object) {
  GradientConfig config;
  const Json& colors = requireArray(object, "colors");
  for (const Json& element : colors) config.colors.push_back(colorFromJson(element, "colors[]"));

  if (const Json* stops = readArray(object, "stops")) {
    config.stops.emplace();
    for (const Json& element : *stops) {
      // A stop written without a fraction is an integer, which the stored form does not allow.
      if (!element.is_number_float()) throw JsonTypeError("stops[]", "real", jsonTypeName(element));
      config.stops->push_back(element.get<double>());
    }
  }

  const Json* direction = findValue(object, "direction");
  if (direction && direction->is_string()) {
    for (GradientDirection candidate : kDirections) {
      if (gradientDirectionName(candidate) == direction->get_ref<const std::string&>()) config.direction = candidate;
    }
  }

  config.presetName = readString(object, "presetName");
  return config;
}

Json GradientConfig::toJson() const {
  Json object = Json::object();
  Json colorList = Json::array();
  for (Color color : colors) colorList.push_back(colorToJson(color));
  object["colors"] = std::move(colorList);
  object["stops"] = stops ? Json(*stops) : Json(nullptr);
  object["direction"] = std::string(gradientDirectionName(direction));
  object["presetName"] = presetName ? Json(*presetName) : Json(nullptr);
  return object;
}

bool GradientConfig::isValid() const {
  return colors.size() >= 2 && colors.size() <= 6 && (!stops || stops->size() == colors.size());
}

LinearGradient GradientConfig::toLinearGradient() const {
  LinearGradient gradient{colors, kTopCenter, kBottomCenter, stops};
  switch (direction) {
    case GradientDirection::vertical:
      break;
    case GradientDirection::horizontal:
      gradient.begin = kCenterLeft;
      gradient.end = kCenterRight;
      break;
    case GradientDirection::diagonalTLBR:
      gradient.begin = kTopLeft;
      gradient.end = kBottomRight;
      break;
    case GradientDirection::diagonalTRBL:
      gradient.begin = kTopRight;
      gradient.end = kBottomLeft;
      break;
  }
  return gradient;
}

std::size_t GradientConfig::hash() const {
  std::size_t seed = 0;
  for (Color color : colors) hashCombine(seed, std::hash<std::uint32_t>{}(color.argb));
  // Absent stops hash as an empty list.
  hashCombine(seed, 0x51);
  if (stops) {
    for (double stop : *stops) hashCombine(seed, std::hash<double>{}(stop));
  }
  hashCombine(seed, std::hash<int>{}(static_cast<int>(direction)));
  hashCombine(seed, presetName ? std::hash<std::string>{}(*presetName) : 0);
  return seed;
}

std::string GradientConfig::toString() const {
  std::string text = "GradientConfig(colors: [";
  for (std::size_t i = 0; i < colors.size(); ++i) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", colors[i].argb);
    text += (i ? ", " : "") + std::string(hex);
  }
  text += "], direction: " + gradientDirectionText(direction);
  text += ", presetName: " + presetName.value_or("null") + ")";
  return text;
}

}  // namespace tessarel
