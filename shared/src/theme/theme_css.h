#pragma once

#include <string>

#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The GTK CSS sheet that draws the standard widgets with a theme's tokens; the one source of widget CSS. Views that
// paint with Cairo read the same ThemeData. Classes: "card", "outlined", "chip", "chat-context-chip", "tinted", "toast"
// (with "error"), "tax-field", "tax-field-label", "tax-helper", and one per text role ("headline-large" ...
// "label-small", "mono").
[[nodiscard]] std::string generateThemeCss(const ThemeData& theme);

// The rules of the chrome's own controls on the gradient, drawn in `chrome`'s on-primary colour at the opacities of
// the design: "chrome-foreground", "nav-item" with "active", "chrome-button", "chrome-divider", "chrome-muted",
// "chrome-avatar", "chrome-danger", the error-coloured "danger-entry" of menus, "drawer-scrim", the owner badge's
// "owner-scope-badge" with "company" or "personal", and "calibration-dot". Placed after the theme's rules.
[[nodiscard]] std::string generateChromeCss(const ColorScheme& chrome);

// The rules of the application's own views (chat, line items, measurement, shared controls) in the theme's tokens:
// spacing, type and colour that the standard widgets' sheet does not give them. Installed just above that sheet, so
// they win over it (ThemeStyleProvider), and restyled with every theme switch.
[[nodiscard]] std::string generateScreenCss(const ThemeData& theme);

}  // namespace tessarel
