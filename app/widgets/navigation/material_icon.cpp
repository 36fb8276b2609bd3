/*
 * Makes the icon fonts bundled with the app available and draws icons as text in them, where an
 * icon's name is the label's text and the font turns it into a glyph. Each font is registered once
 * per process, on first use, through a function static. Labels made here trigger that themselves,
 * while the functions that only set or return markup rely on the font being there already.
 */
#include "app/widgets/navigation/material_icon.h"

#include <fontconfig/fontconfig.h>
#include <glibmm/markup.h>
#include <gtkmm/label.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// Fontconfig answers a request for an unknown family with its closest substitute, so a match alone
// proves nothing; the family it found must carry the wanted name.
bool familyAvailable(const char* wanted) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  FcChar8* family = nullptr;
  // The family string belongs to the match, so it is compared before the pattern is destroyed.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    found = std::string(reinterpret_cast<const char*>(family)) == wanted;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

bool registerIconFontFile(const std::filesystem::path& font, const char* family) {
  std::error_code error;
  // The error_code overload keeps a failing file check from throwing; it then counts as a missing
  // file.
  if (!font.empty() && std::filesystem::exists(font, error)) {
    if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(font.c_str()))) {
      // Pango keeps the font set it read first; tell it the configuration grew.
      PangoFontMap* fonts = pango_cairo_font_map_get_default();
      if (PANGO_IS_FC_FONT_MAP(fonts)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fonts));
    } else {
      logWarning("[Icons] could not load " + font.string());
    }
  }
  // Asked even when no file was added, since the family may be installed on the system.
  const bool found = familyAvailable(family);
  if (!found) logWarning(std::string("[Icons] the icon font ") + family + " is missing; its icons show as boxes");
  return found;
}

bool ensureIconFont() {
  // The static holds a failure too: a font that is missing at the first call is not looked for
  // again.
  static const bool available = [] {
    // Screens that draw chrome icons draw file kinds too: both fonts join before the first label draws.
    ensureLineIconFont();
    return registerIconFontFile(bundleAssetPath("assets/fonts/MaterialIcons-Regular.ttf"), kMaterialIconsFamily);
  }();
  return available;
}

bool ensureLineIconFont() {
  static const bool available = registerIconFontFile(bundleAssetPath("assets/fonts/lucide.ttf"), kLineIconsFamily);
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
  // Pango takes 16-bit alpha: 0.5 becomes 32768. Full opacity leaves the attribute out, and 0 is
  // raised to 1 below because Pango's range starts there.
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
