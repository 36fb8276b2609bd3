#pragma once

#include "shared/src/theme/theme_extension.h"

namespace tessarel {

// Elevation levels in logical pixels.
struct AppElevations final : ThemeExtension {
  double level0, level1, level2, level3, level4, level5;

  AppElevations(double level0, double level1, double level2, double level3, double level4, double level5)
      : level0(level0), level1(level1), level2(level2), level3(level3), level4(level4), level5(level5) {}

  // 0, 1, 3, 6, 8 and 12.
  [[nodiscard]] static AppElevations defaults();
  [[nodiscard]] AppElevations lerp(const ThemeExtension& other, double t) const;
};

}  // namespace tessarel
