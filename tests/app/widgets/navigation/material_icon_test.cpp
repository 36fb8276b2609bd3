#include "app/widgets/navigation/material_icon.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

#include "app/widgets/navigation/global_nav_item.h"

namespace tessarel {
namespace {

// The width of `name` laid out in the icon font at 24 pixels.
int inkWidth(const std::string& name) {
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(fonts);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font =
      pango_font_description_from_string((std::string(kMaterialIconsFamily) + " 24px").c_str());
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, name.c_str(), -1);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  return width;
}

TEST(MaterialIconTest, EveryIconTheChromeNamesDrawsAsOneGlyphOfTheIconFont) {
  ASSERT_TRUE(ensureIconFont());
  std::vector<std::string> names = {"menu",      "arrow_back",    "chevron_left", "chevron_right", "palette",
                                    "menu_book", "notifications", "person",       "settings",      "logout"};
  for (const GlobalNavItem& item : navigationItemsFor(false)) names.push_back(item.icon);
  for (const std::string& name : names) {
    // A ligature is one 24-pixel glyph; a name the font lacks would lay out letter by letter.
    EXPECT_LE(inkWidth(name), 26) << name;
  }
}

}  // namespace
}  // namespace tessarel
