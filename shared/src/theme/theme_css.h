#pragma once

#include <string>

#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The GTK CSS sheet that draws the standard widgets with a theme's tokens; the one source of widget CSS. Views that
// paint with Cairo read the same ThemeData. Classes: "card", "outlined", "chip", "tinted", "toast" (with "error"),
// "tax-field", "tax-field-label", "tax-helper", and one per text role ("headline-large" ... "label-small", "mono").
[[nodiscard]] std::string generateThemeCss(const ThemeData& theme);

}  // namespace tessarel
