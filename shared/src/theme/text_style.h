#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/color.h"

namespace tessarel {

struct FontFeature {
  std::string tag;
  int value = 1;

  friend bool operator==(const FontFeature&, const FontFeature&) = default;
};

struct TextStyle {
  double fontSize = 14;
  int fontWeight = 400;
  std::optional<double> letterSpacing;
  // None: the platform's default family.
  std::optional<std::string> fontFamily;
  std::vector<std::string> fontFamilyFallback;
  std::vector<FontFeature> fontFeatures;
  // None: the colour of the surrounding text.
  std::optional<Color> color;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The type-scale roles the system uses; the display roles are left out on purpose.
struct TextTheme {
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;
};

}  // namespace tessarel
