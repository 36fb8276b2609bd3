#pragma once

#include <string>

#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The GTK CSS sheet that draws the standard widgets with a theme's tokens. Views that paint with
// Cairo read the same ThemeData. Classes: "card", "outlined", "chip", "tinted", and one per text role
// ("headline-large" ... "label-small", "mono").
[[nodiscard]] std::string generateThemeCss(const ThemeData& theme);

}  // namespace tessarel
