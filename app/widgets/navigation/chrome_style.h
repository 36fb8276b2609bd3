#pragma once

namespace tessarel {

struct ColorScheme;

// The look of the chrome's own controls on the gradient (style classes "chrome-foreground", "nav-item" with
// "active", "chrome-button", "chrome-divider", "chrome-danger", the error-coloured "danger-entry" of menus, the owner
// badge's "owner-scope-badge" with "company" or "personal"), drawn in the scheme's on-primary colour at the opacities
// of the design. One sheet for the screen, replaced when the scheme changes. Main loop only.
void applyChromeStyle(const ColorScheme& scheme);

}  // namespace tessarel
