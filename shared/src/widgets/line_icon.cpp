/*
 * Draws icons as text in a font added for this process: a code point becomes UTF-8, then Pango
 * markup, then a label. makeLineIcon triggers the font registration itself, while lineIconText and
 * lineIconMarkup only build strings, so code that draws their result in another widget has to call
 * ensureLineIconFont first.
 */
#include "shared/src/widgets/line_icon.h"

#include <fontconfig/fontconfig.h>
#include <glibmm/ustring.h>
#include <gtkmm/label.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <system_error>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// FcFontMatch gives the nearest font even when the wanted family is absent, so a match alone
// proves nothing; its first family name must equal `wanted` exactly, case included.
bool familyAvailable(const char* wanted) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  FcChar8* family = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    // `family` points into `match`, so it is compared before the pattern is destroyed.
    found = std::string(reinterpret_cast<const char*>(family)) == wanted;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

bool registerIconFontFile(const std::string& font, const char* family) {
  std::error_code error;
  if (!font.empty() && std::filesystem::exists(font, error)) {
    if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(font.c_str()))) {
      // Pango keeps the font set it read first; tell it the configuration grew.
      PangoFontMap* fonts = pango_cairo_font_map_get_default();
      if (PANGO_IS_FC_FONT_MAP(fonts)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fonts));
    } else {
      logWarning("[Icons] could not load " + font);
    }
  }
  // Asked whether or not the file loaded, so an installed copy of the family also counts.
  const bool found = familyAvailable(family);
  if (!found) logWarning(std::string("[Icons] the icon font ") + family + " is missing; its icons show as boxes");
  return found;
}

bool ensureLineIconFont() {
  // The static runs the registration on the first call only; a failure is remembered too and not
  // tried again.
  static const bool available =
      registerIconFontFile(bundleAssetPath("assets/fonts/lucide.ttf").string(), kLineIconsFamily);
  return available;
}

std::string lineIconText(char32_t codePoint) { return Glib::ustring(1, static_cast<gunichar>(codePoint)).raw(); }

std::string lineIconMarkup(char32_t codePoint, int size, Color color) {
  // The glyphs are private-use code points and need no escaping.
  return styledSpan(
      "<span font_family=\"" + std::string(kLineIconsFamily) + "\">" + lineIconText(codePoint) + "</span>",
      TextStyle{.fontSize = static_cast<double>(size)}, color);
}

Gtk::Label* makeLineIcon(char32_t codePoint, int size, Color color) {
  // The result is ignored: without the font the label is still made.
  ensureLineIconFont();
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(lineIconMarkup(codePoint, size, color));
  icon->get_style_context()->add_class("line-icon");
  hideIconGlyph(*icon);
  return icon;
}

}  // namespace tessarel
