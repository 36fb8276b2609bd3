#include "shared/src/widgets/material_icon.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/widgets/navigation/global_nav_item.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

int inkWidth(const std::string& name) { return test::textWidthInFont(kMaterialIconsFamily, name); }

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

// Its darkest pixel: a black glyph drawn at `alpha` over the window's background leaves that much of it.
TEST(MaterialIconTest, AnIconShownAtAnAlphaDrawsItsGlyphAtThatAlpha) {
  TESSAREL_REQUIRE_DISPLAY();
  for (const double alpha : {1.0, 0.7, 0.4}) {
    Gtk::OffscreenWindow window;
    Gtk::Label* icon = makeMaterialIcon("delete", 24);
    setMaterialIcon(*icon, "delete", 24, alpha);
    icon->override_color(Gdk::RGBA("#000000"));
    window.add(*icon);
    window.show_all();
    test::pumpEvents();
    Glib::RefPtr<Gdk::Pixbuf> painted = window.get_pixbuf();
    ASSERT_TRUE(painted) << alpha;
    const guint8* pixels = painted->get_pixels();
    const int background = pixels[0];
    int darkest = 255;
    for (int y = 0; y < painted->get_height(); ++y) {
      const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * painted->get_rowstride();
      for (int x = 0; x < painted->get_width(); ++x)
        darkest = std::min<int>(darkest, row[x * painted->get_n_channels()]);
    }
    EXPECT_NEAR(darkest, background * (1 - alpha), 3) << alpha;
  }
}

}  // namespace
}  // namespace tessarel
