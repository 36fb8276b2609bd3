#pragma once

#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/line_icon.h"

namespace Gtk {
class Label;
}

namespace tessarel {

// The icon font the chrome draws with: a ligature font, so that an icon's name set as text draws the icon.
inline constexpr const char* kMaterialIconsFamily = "Material Icons";

// Makes the bundle's copy of the icon font known to fontconfig for this process, once; later calls do nothing.
// Without a bundle copy the system's installed font serves. True when the family is available. Main loop only.
// Registers the line-icon font too.
bool ensureIconFont();

// A label that draws the icon `name` at `size` pixels in the icon font, with style class "material-icon" so that
// the chrome's sheet colours it like text. Hidden from the accessibility tree: the control holding it carries the name.
[[nodiscard]] Gtk::Label* makeMaterialIcon(const std::string& name, int size);
// Shows `name` in an icon label, its glyph drawn at `alpha`: cheaper than the label's opacity, which paints it
// through a group of its own every frame.
void setMaterialIcon(Gtk::Label& icon, const std::string& name, int size, double alpha = 1);

// The markup that draws the icon `name` at `size` pixels in `color` (without its opacity), for an icon label that
// shows a colour of its own rather than the sheet's.
[[nodiscard]] std::string materialIconMarkup(const std::string& name, int size, Color color);

}  // namespace tessarel
