#pragma once

#include "shared/src/theme/theme_mode.h"
#include "shared/src/theme/theme_sheet_cache.h"

namespace tessarel {

struct AppUIPreferences;

// The theme the application is drawn with for its appearance preferences (null while they load): the accent, or
// the gradient's first colour while a gradient is on; the style; a font scale of fontSize / 16; compact or roomy
// cards; the accent itself for the chrome, a gradient on or off. Without preferences, the builder's defaults and no
// card margin change.
[[nodiscard]] ThemeInputs appThemeInputs(const AppUIPreferences* preferences, Brightness brightness);

// The brightness a theme mode asks for; `system` is the desktop's own.
[[nodiscard]] Brightness brightnessOf(ThemeMode mode, Brightness system);

}  // namespace tessarel
