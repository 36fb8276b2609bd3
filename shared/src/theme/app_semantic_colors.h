#pragma once

#include <array>

#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/theme_extension.h"

namespace tessarel {

// Status, severity, message, assessment-type and chart colours, all opaque.
struct AppSemanticColors {
  Color amber, blue, violet, emerald, red, gray, indigo, orange;
  Color severityHigh, severityMedium, severityLow;
  Color success, warning, info;
  Color typeBasic, typeDamage, typeGeneralWork, typeTender, typeProjectManagement;

  static constexpr Color kChartCyan{0xFF06B6D4};

  [[nodiscard]] static AppSemanticColors light();
  // Every light colour with its HSL lightness raised by 0.15.
  [[nodiscard]] static AppSemanticColors dark();
  [[nodiscard]] static AppSemanticColors forBrightness(Brightness brightness);

  // info, violet, success, warning, cyan, red, gray, typeTender.
  [[nodiscard]] std::array<Color, 8> chartCategorical() const;

  [[nodiscard]] AppSemanticColors lerp(const AppSemanticColors& other, double t) const;

  // The lightening rule of the dark palette.
  [[nodiscard]] static Color lighten(Color color);

  friend bool operator==(const AppSemanticColors&, const AppSemanticColors&) = default;
};

struct AppSemanticColorsExtension final : ThemeExtension {
  AppSemanticColors colors;

  explicit AppSemanticColorsExtension(const AppSemanticColors& colors) : colors(colors) {}

  [[nodiscard]] static AppSemanticColorsExtension forBrightness(Brightness brightness);
  [[nodiscard]] AppSemanticColorsExtension lerp(const ThemeExtension& other, double t) const;
};

}  // namespace tessarel
