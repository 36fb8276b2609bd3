/*
 * Draws icons as text: a label or span set in the icon font holds the icon's name, and the font's
 * ligature turns it into the glyph. A new label registers the font first and takes its markup from
 * the same setter that later changes its name, size or alpha; the coloured span registers nothing
 * itself.
 */
#include "shared/src/widgets/material_icon.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <cmath>

#include "shared/src/theme/text_style.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
bool ensureIconFont() {
  // The local static runs the registration once and keeps its result, so a failed attempt is not
  // repeated.
  static const bool available = [] {
    // Screens that draw chrome icons draw file kinds too: both fonts join before the first label draws.
    ensureLineIconFont();
    return registerIconFontFile(bundleAssetPath("assets/fonts/MaterialIcons-Regular.ttf").string(),
                                kMaterialIconsFamily);
  }();
  return available;
}

Gtk::Label* makeMaterialIcon(const std::string& name, int size) {
  ensureIconFont();
  auto* icon = Gtk::make_managed<Gtk::Label>();
  setMaterialIcon(*icon, name, size);
  icon->get_style_context()->add_class("material-icon");
  hideIconGlyph(*icon);
  return icon;
}

void setMaterialIcon(Gtk::Label& icon, const std::string& name, int size, double alpha) {
  // Pango's alpha starts at 1, so 0 is raised to 1 below; 0.5 gives 32768, and full alpha leaves
  // the attribute out.
  const int fgalpha = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 65535));
  icon.set_markup("<span font=\"" + std::string(kMaterialIconsFamily) + " " + std::to_string(size) + "px\"" +
                  (fgalpha < 65535 ? " fgalpha=\"" + std::to_string(std::max(1, fgalpha)) + "\"" : std::string()) +
                  ">" + Glib::Markup::escape_text(name) + "</span>");
}

std::string materialIconMarkup(const std::string& name, int size, Color color) {
  return styledSpan(
      "<span font_family=\"" + std::string(kMaterialIconsFamily) + "\">" + Glib::Markup::escape_text(name) + "</span>",
      TextStyle{.fontSize = static_cast<double>(size)}, color);
}

}  // namespace tessarel
