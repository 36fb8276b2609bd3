/*
 * Turns the stored appearance choices and the desktop's brightness into the inputs a theme is
 * built from.
 */
#include "shared/src/theme/app_theme_inputs.h"

#include "shared/src/theme/app_ui_preferences.h"

namespace tessarel {

ThemeInputs appThemeInputs(const AppUIPreferences* preferences, Brightness brightness) {
  ThemeInputs inputs;
  inputs.brightness = brightness;
  if (!preferences) return inputs;
  inputs.accent = preferences->effectiveAccentColor();
  inputs.chromeAccent = preferences->accentColor;
  inputs.style = preferences->appStyle;
  // A stored size of 16 gives a factor of 1.0, and 20 gives 1.25.
  inputs.fontSizeFactor = preferences->fontSize / 16.0;
  inputs.compact = preferences->compactMode;
  return inputs;
}

Brightness brightnessOf(ThemeMode mode, Brightness system) {
  switch (mode) {
    case ThemeMode::light:
      return Brightness::light;
    case ThemeMode::dark:
      return Brightness::dark;
    case ThemeMode::system:
      break;
  }
  // Reached for `system`, and for a value outside the enumeration.
  return system;
}

}  // namespace tessarel
