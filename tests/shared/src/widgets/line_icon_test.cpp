/*
 * Checks the line icon font from the file to the screen. The font is registered, looked up for the
 * code points the file views draw, and painted. The table of glyphs with their meanings feeds both
 * the lookup and a labelled sheet saved as a picture. The tests that load or paint a glyph
 * register the font first, since each may be run alone.
 */
#include "shared/src/widgets/line_icon.h"

#include <gtest/gtest.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/window.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/material_icon.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// The bundle's copy, as the application registers it from beside its executable.
bool lineIconFont() {
  // The path is joined from literals at compile time, so the build directory macro must itself be
  // a string literal.
  return registerIconFontFile(TESSAREL_BUILD_DIR "/bundle/data/app_assets/assets/fonts/lucide.ttf", kLineIconsFamily);
}

struct Glyph {
  char32_t codePoint;
  const char* meaning;
};

// Every glyph the file views draw, with what it has to show.
const std::vector<Glyph>& fileViewGlyphs() {
  // Built once, on first use, and handed out by reference. A glyph added here is covered by the
  // lookup and the sheet, and the order here is the order on the sheet.
  static const std::vector<Glyph> glyphs = {
      {U'\uE041', "archive"},       {U'\uE061', "model (box)"},
      {U'\uE063', "calendar"},      {U'\uE06C', "check"},
      {U'\uE06D', "chevron down"},  {U'\uE06F', "chevron right"},
      {U'\uE076', "circle"},        {U'\uE077', "alert"},
      {U'\uE087', "clock"},         {U'\uE091', "upload to cloud"},
      {U'\uE09E', "copy"},          {U'\uE0B2', "download"},
      {U'\uE0B7', "more"},          {U'\uE0BA', "eye"},
      {U'\uE0C0', "file"},          {U'\uE0C3', "code file"},
      {U'\uE0CC', "document"},      {U'\uE0D7', "folder"},
      {U'\uE0E9', "spreadsheet"},   {U'\uE0ED', "storage"},
      {U'\uE0F6', "image"},         {U'\uE10F', "mail"},
      {U'\uE118', "audio"},         {U'\uE119', "audio off"},
      {U'\uE128', "stop"},          {U'\uE13D', "add"},
      {U'\uE12E', "pause"},         {U'\uE13C', "play"},
      {U'\uE0C1', "event trigger"}, {U'\uE1E0', "timer"},
      {U'\uE1F9', "edit (pencil)"}, {U'\uE145', "refresh"},
      {U'\uE156', "share"},         {U'\uE18E', "delete"},
      {U'\uE193', "warning"},       {U'\uE19E', "upload"},
      {U'\uE1B2', "close"},         {U'\uE1C0', "image off"},
      {U'\uE329', "file type"},     {U'\uE339', "search folders"},
      {U'\uE37D', "sort"},          {U'\uE4F1', "drawing"},
  };
  return glyphs;
}

TEST(LineIconTest, TheBundledFontHasAGlyphForEveryCodePointTheFileViewsDraw) {
  ASSERT_TRUE(lineIconFont());
  // The default font map belongs to Pango and is not released here, unlike the context,
  // descriptions and font obtained below.
  PangoFontMap* fonts = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(fonts);
  PangoFontDescription* description =
      pango_font_description_from_string((std::string(kLineIconsFamily) + " 24px").c_str());
  PangoFont* font = pango_font_map_load_font(fonts, context, description);
  // The steps below use the font, so the test stops here if none was loaded.
  ASSERT_NE(font, nullptr);
  // Pango may answer with another family when the requested one is missing. Comparing the loaded
  // family makes sure that the glyphs are looked up in the bundled font and not in a substitute.
  PangoFontDescription* loaded = pango_font_describe(font);
  EXPECT_STREQ(pango_font_description_get_family(loaded), kLineIconsFamily);
  for (const Glyph& glyph : fileViewGlyphs()) {
    EXPECT_TRUE(pango_font_has_char(font, static_cast<gunichar>(glyph.codePoint))) << glyph.meaning;
  }
  pango_font_description_free(loaded);
  g_object_unref(font);
  pango_font_description_free(description);
  g_object_unref(context);
}

TEST(LineIconTest, AGlyphIsTheUtf8OfItsCodePoint) {
  // U+E0CC splits into the bits 1110, 000011 and 001100. With the UTF-8 prefixes 1110, 10 and 10
  // they become EE, 83 and 8C.
  EXPECT_EQ(lineIconText(U'\uE0CC'), "\xEE\x83\x8C");
  EXPECT_EQ(lineIconText(U'\uE4F1'), "\xEE\x93\xB1");
}

// A glyph the font has but draws empty would pass the lookup above; this one must leave dark pixels.
TEST(LineIconTest, AGlyphPaintsInkInItsColour) {
  TESSAREL_REQUIRE_DISPLAY();
  ASSERT_TRUE(lineIconFont());
  Gtk::OffscreenWindow window;
  // On a white background any dark pixel must come from the glyph, which is drawn in opaque black.
  window.override_background_color(Gdk::RGBA("#ffffff"));
  window.add(*makeLineIcon(U'\uE1F9', 24, Color{0xFF000000}));
  window.show_all();
  test::pumpEvents();
  Glib::RefPtr<Gdk::Pixbuf> painted = window.get_pixbuf();
  ASSERT_TRUE(painted);
  int dark = 0;
  const guint8* pixels = painted->get_pixels();
  for (int y = 0; y < painted->get_height(); ++y) {
    // A row may be padded, so rows are stepped by the row stride and not by width times channels.
    const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * painted->get_rowstride();
    // Black on white is grey at the edges, so the first channel alone is enough to tell dark from
    // light.
    for (int x = 0; x < painted->get_width(); ++x) dark += row[x * painted->get_n_channels()] < 128 ? 1 : 0;
  }
  // The limit is low against the 576 pixels of a 24 x 24 icon, because thin strokes leave few dark
  // ones, but a blank glyph leaves none.
  EXPECT_GT(dark, 20);
}

TEST(LineIconTest, EachGlyphShowsBesideItsMeaning) {
  TESSAREL_REQUIRE_DISPLAY();
  ASSERT_TRUE(lineIconFont());
  Gtk::Window window;
  Gtk::Grid grid;
  grid.set_row_spacing(6);
  grid.set_column_spacing(12);
  grid.set_border_width(16);
  const Color ink{0xFF263238};
  int index = 0;
  for (const Glyph& glyph : fileViewGlyphs()) {
    // Each glyph and its text take two columns, four pairs to a row. Index 5 goes to column 2 of
    // row 1, with its text in column 3.
    const int column = (index % 4) * 2;
    const int row = index / 4;
    grid.attach(*makeLineIcon(glyph.codePoint, 24, ink), column, row);
    auto* meaning = Gtk::make_managed<Gtk::Label>(glyph.meaning);
    meaning->set_xalign(0);
    grid.attach(*meaning, column + 1, row);
    ++index;
  }
  window.add(grid);
  window.show_all();
  // The grid has to be painted before it is captured. The test itself checks that the picture is
  // saved; whether a glyph fits its text is for a person to see.
  ASSERT_TRUE(test::waitForPaintedFrame(grid));
  EXPECT_TRUE(test::saveScreenshot(grid, "line_icons"));
}

}  // namespace
}  // namespace tessarel
