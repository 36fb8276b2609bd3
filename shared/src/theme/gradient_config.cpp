/*
 * Reads, writes, checks, hashes and prints a gradient setting, and turns it into a drawable
 * gradient. One field table serves both fromJson and toJson, with a small rule per field deciding
 * which JSON forms count. Direction names come from a single function that reading, writing and
 * printing share, so the three agree on the spelling.
 */
#include "shared/src/theme/gradient_config.h"

#include <cstdio>
#include <functional>

#include "platform/json/json_rules.h"
#include "shared/src/theme/color_json.h"
#include "shared/src/theme/hash_combine.h"

namespace tessarel {
namespace {

// Reading a direction searches this list, so an enumerator left out of it could be written but
// would read back as none.
constexpr GradientDirection kDirections[] = {GradientDirection::vertical, GradientDirection::horizontal,
                                             GradientDirection::diagonalTLBR, GradientDirection::diagonalTRBL};

// Stops as stored: reals only, since a stop written without a fraction is an integer, which the stored form does
// not allow.
struct StopsRule {
  using Type = std::vector<double>;
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* list = readArray(object, key);
    if (!list) return std::nullopt;
    Type stops;
    for (const Json& element : *list) {
      // One integer spoils the whole list: [0.0, 0.5, 1] throws at its last element, with
      // "stops[]" as the name in the error.
      if (!element.is_number_float()) throw JsonTypeError(std::string(key) + "[]", "real", jsonTypeName(element));
      stops.push_back(element.get<double>());
    }
    return stops;
  }
  [[nodiscard]] Json put(const Type& stops, std::string_view) const { return stops; }
};

// A direction by its name; anything else, another JSON type included, reads as none.
struct DirectionRule {
  using Type = GradientDirection;
  [[nodiscard]] std::optional<GradientDirection> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    // The type test has to come before get_ref, which needs a value that holds a string.
    if (!value || !value->is_string()) return std::nullopt;
    for (GradientDirection candidate : kDirections) {
      if (gradientDirectionName(candidate) == value->get_ref<const std::string&>()) return candidate;
    }
    return std::nullopt;
  }
  [[nodiscard]] Json put(GradientDirection direction, std::string_view) const {
    return std::string(gradientDirectionName(direction));
  }
};

// All four keys always, null for absent stops and preset name.
constexpr auto kGradientConfigFields =
    recordFields(field("colors", &GradientConfig::colors, ColorListRule{}, {.required = true, .write = Write::always}),
                 field("stops", &GradientConfig::stops, StopsRule{}, {.write = Write::always}),
                 field("direction", &GradientConfig::direction, DirectionRule{}),
                 field("presetName", &GradientConfig::presetName, text, {.write = Write::always}));

}  // namespace

std::string_view gradientDirectionName(GradientDirection direction) {
  switch (direction) {
    case GradientDirection::horizontal:
      return "horizontal";
    case GradientDirection::diagonalTLBR:
      return "diagonalTLBR";
    case GradientDirection::diagonalTRBL:
      return "diagonalTRBL";
    // Vertical leaves the switch and shares the final return with values outside the enum, so the
    // function always has a name to give.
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
  // The config starts from its member defaults, which is how a direction that reads as none ends
  // up vertical.
  readFields<kGradientConfigFields>(config, object);
  return config;
}

Json GradientConfig::toJson() const { return writeFields<kGradientConfigFields>(*this); }

bool GradientConfig::isValid() const {
  // An empty stops list is not the same as absent stops: with three colours, no list passes, while
  // a list of none or of two fails.
  return colors.size() >= 2 && colors.size() <= 6 && (!stops || stops->size() == colors.size());
}

LinearGradient GradientConfig::toLinearGradient() const {
  // The gradient starts out with the vertical end points, so that case changes nothing below.
  // Stops are handed over unchecked; LinearGradient::effectiveStops falls back to an even spread
  // when their count does not match.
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

// Values that compare equal must hash equal, so a field added to the struct may be folded in here
// only if operator== compares it too. The folding depends on order: the same colours in another
// sequence normally give another hash.
std::size_t GradientConfig::hash() const {
  std::size_t seed = 0;
  for (Color color : colors) hashCombine(seed, std::hash<std::uint32_t>{}(color.argb));
  // Absent stops hash as an empty list.
  hashCombine(seed, 0x51);
  if (stops) {
    for (double stop : *stops) hashCombine(seed, std::hash<double>{}(stop));
  }
  hashCombine(seed, std::hash<int>{}(static_cast<int>(direction)));
  // An absent name still folds in a 0, which keeps the number of steps after the stops fixed.
  hashCombine(seed, presetName ? std::hash<std::string>{}(*presetName) : 0);
  return seed;
}

std::string GradientConfig::toString() const {
  std::string text = "GradientConfig(colors: [";
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // "0x", eight digits and the terminator take 11 characters, so 16 is enough for any 32-bit
    // value.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", colors[i].argb);
    text += (i ? ", " : "") + std::string(hex);
  }
  text += "], direction: " + gradientDirectionText(direction);
  text += ", presetName: " + presetName.value_or("null") + ")";
  return text;
}

}  // namespace tessarel
