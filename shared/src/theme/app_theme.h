#pragma once

#include <array>
#include <optional>

#include "shared/src/theme/app_style.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// Turns the appearance choices into the one theme record every screen is drawn with; without an accent the seed is
// kDefaultSeedColor. Stateless: each call builds a new theme.
class AppTheme {
 public:
  [[nodiscard]] static ThemeData getTheme(std::optional<Color> accent, std::optional<AppStyle> style, bool dark,
                                          double fontSizeFactor);
  [[nodiscard]] static ThemeData build(std::optional<Color> accent, Brightness brightness, AppStyle style,
                                       double fontSizeFactor);

  // Tabular figures in the monospace family; not scaled by the font-size factor.
  [[nodiscard]] static TextStyle monoStyle(double fontSize);

  // Two colours at 0.6 and 0.8 of the colour's HSL lightness, the darker first.
  [[nodiscard]] static std::array<Color, 2> getHeaderGradientFromColor(Color color);

 private:
  [[nodiscard]] static ColorScheme buildColorScheme(Brightness brightness, Color seed);
  [[nodiscard]] static TextTheme buildTextTheme(Color textColor, AppStyle style, double fontSizeFactor);
};

}  // namespace tessarel
