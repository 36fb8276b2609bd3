/*
 * Draws real GTK widgets under the generated sheets and compares pixels or resolved style values
 * with the theme the sheet was built from. Some tests apply inputs through a ThemeStyleProvider of
 * their own; the ScreenThemeTest cases work on the one sheet shared by the screen. Those that
 * switch that sheet note its inputs first and apply them again at the end, so that later tests in
 * the same process start from the same theme. Each test needs a display and checks for one before
 * it touches GTK.
 */
#include "shared/src/theme/theme_style_provider.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>

#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_css.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::theme_style_provider_test {
namespace {

// One style and brightness with the background expected for it, as 0xAARRGGBB.
struct StyledWindowCase {
  AppStyle style;
  Brightness brightness;
  std::uint32_t surfacePixel;
};

// Serves both as the test's name suffix and as part of the screenshot's file name, so each pair
// must give a different text made of letters, digits and underscores.
std::string caseName(const StyledWindowCase& c) {
  return std::string(appStyleName(c.style)) + (c.brightness == Brightness::light ? "_light" : "_dark");
}

class StyledWindow : public testing::TestWithParam<StyledWindowCase> {};

TEST_P(StyledWindow, PaintsTheSurfaceColourAndSavesAScreenshot) {
  TESSAREL_REQUIRE_DISPLAY();
  const StyledWindowCase& c = GetParam();
  ThemeStyleProvider provider(Gdk::Screen::get_default());
  const ThemeSheet& sheet = provider.apply({std::nullopt, c.style, 1.0, false, c.brightness});

  Gtk::Window window;
  window.set_default_size(360, 240);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 12);
  // These 16 pixels keep the widgets away from the window's edge, so the sample taken 4 pixels in
  // from the left and the bottom hits bare background.
  column.set_border_width(16);
  Gtk::Label title("Appearance");
  title.get_style_context()->add_class("title-large");
  Gtk::Entry entry;
  entry.set_placeholder_text("Search");
  Gtk::Button filled("Save");
  filled.get_style_context()->add_class("suggested-action");
  Gtk::Button plain("Cancel");
  Gtk::Separator divider;
  Gtk::Label card("A card");
  card.get_style_context()->add_class("card");
  card.set_size_request(-1, 60);
  // The list type is spelled out because the addresses have different pointer types, from which no
  // common element type would be deduced.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&title, &entry, &filled, &plain, &divider, &card}) {
    column.pack_start(*w, Gtk::PACK_SHRINK);
  }
  window.add(column);
  window.show_all();
  test::pumpEvents();

  const auto image = test::renderWidget(window);
  ASSERT_TRUE(image);
  EXPECT_TRUE(test::saveScreenshot(window, "theme_" + caseName(c)));
  // A corner inside the padding shows the screen background.
  EXPECT_EQ(test::pixelAt(image, 4, image->get_height() - 4), c.surfacePixel) << caseName(c);
  // Compares the theme's own value as well, so a failure shows whether the theme or the drawing is
  // off.
  EXPECT_EQ(sheet.theme.scaffoldBackgroundColor.argb, c.surfacePixel);
}

// The surface depends on the brightness alone: all three styles expect white in light and
// 0xFF0A0A0A in dark.
INSTANTIATE_TEST_SUITE_P(Pairs, StyledWindow,
                         testing::Values(StyledWindowCase{AppStyle::material, Brightness::light, 0xFFFFFFFF},
                                         StyledWindowCase{AppStyle::material, Brightness::dark, 0xFF0A0A0A},
                                         StyledWindowCase{AppStyle::cupertino, Brightness::light, 0xFFFFFFFF},
                                         StyledWindowCase{AppStyle::cupertino, Brightness::dark, 0xFF0A0A0A},
                                         StyledWindowCase{AppStyle::neumorphic, Brightness::light, 0xFFFFFFFF},
                                         StyledWindowCase{AppStyle::neumorphic, Brightness::dark, 0xFF0A0A0A}),
                         [](const testing::TestParamInfo<StyledWindowCase>& info) { return caseName(info.param); });

TEST(ThemeStyleProviderTest, ReappliesNothingWhenInputsAreUnchanged) {
  TESSAREL_REQUIRE_DISPLAY();
  ThemeStyleProvider provider(Gdk::Screen::get_default());
  const ThemeInputs inputs{Color{0xFF3F51B5}, AppStyle::material, 1.0, true, Brightness::dark};
  const ThemeSheet* first = &provider.apply(inputs);
  // The same address means that the second call returned the sheet already in use.
  EXPECT_EQ(&provider.apply(inputs), first);
  EXPECT_EQ(provider.current()->inputs, inputs);
}

// Relies on the sheet that the test helpers put on the screen and applies none of its own.
TEST(ScreenThemeTest, TestWindowsAreDrawnInTheApplicationsThemeNotTheToolkitsOwnBlue) {
  TESSAREL_REQUIRE_DISPLAY();
  const ThemeSheet* sheet = ThemeStyleProvider::screenSheet();
  ASSERT_NE(sheet, nullptr) << "the test helpers installed no sheet";
  EXPECT_EQ(sheet->inputs, appThemeInputs(nullptr, Brightness::light));
  Gtk::Window window;
  Gtk::Button save;
  save.get_style_context()->add_class("suggested-action");
  save.set_size_request(160, 48);
  // A window stretches its only child to fill it. Centring keeps the button at the requested 160
  // by 48, so the sample position below stays inside the fill.
  save.set_halign(Gtk::ALIGN_CENTER);
  save.set_valign(Gtk::ALIGN_CENTER);
  window.add(save);
  window.set_default_size(240, 120);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(save));
  const auto image = test::renderWidget(save);
  ASSERT_TRUE(image);
  // At half height, 12 pixels in from the left, the sample is clear of the border and of the
  // rounded corners, and the button has no label that could cover it.
  EXPECT_EQ(test::pixelAt(image, 12, image->get_height() / 2), sheet->theme.colorScheme.primary.argb);
}

// The colour GTK resolves for a label of `styleClass` under the screen's sheets.
Color resolvedColour(const char* styleClass) {
  Gtk::Window window;
  Gtk::Label label("text");
  label.get_style_context()->add_class(styleClass);
  window.add(label);
  window.show_all();
  test::pumpEvents();
  const Gdk::RGBA rgba = label.get_style_context()->get_color(label.get_style_context()->get_state());
  // GTK holds channels as fractions from 0 to 1. Adding 0.5 before the cast rounds to the nearest
  // step; a channel of 151 that comes back as 150.9999 would otherwise be cut to 150.
  return Color::fromArgb(static_cast<int>(rgba.get_alpha() * 255 + 0.5), static_cast<int>(rgba.get_red() * 255 + 0.5),
                         static_cast<int>(rgba.get_green() * 255 + 0.5), static_cast<int>(rgba.get_blue() * 255 + 0.5));
}

TEST(ScreenThemeTest, TheViewsRulesParseAndFollowEveryThemeSwitch) {
  TESSAREL_REQUIRE_DISPLAY();
  // Taken as a copy, since the sheet it comes from is replaced inside the loop.
  const ThemeInputs before = ThemeStyleProvider::screenSheet()->inputs;
  struct Case {
    const char* what;
    ThemeInputs inputs;
  };
  const Case cases[] = {
      {"default light", appThemeInputs(nullptr, Brightness::light)},
      {"indigo dark", {Color{0xFF3F51B5}, AppStyle::material, 1.0, false, Brightness::dark}},
      {"teal light", {Color{0xFF00897B}, AppStyle::cupertino, 1.0, false, Brightness::light}},
  };
  for (const Case& each : cases) {
    const ThemeSheet& sheet = ThemeStyleProvider::applyToScreen(each.inputs);
    int errors = 0;
    auto parser = Gtk::CssProvider::create();
    // Errors are signalled while the text is being loaded, so the handler must be connected before
    // load_from_data.
    parser->signal_parsing_error().connect(
        [&errors](const Glib::RefPtr<const Gtk::CssSection>&, const Glib::Error&) { ++errors; });
    // This provider only parses the rules and is never added to the screen. The colours checked
    // below come from the sheet that applyToScreen installed.
    parser->load_from_data(generateScreenCss(sheet.theme));
    EXPECT_EQ(errors, 0) << each.what;
    // A widget made after the switch picks up the new rules, so a colour left over from the
    // previous case would show as a mismatch here.
    EXPECT_EQ(resolvedColour("chat_history_primary").argb, sheet.theme.colorScheme.primary.argb) << each.what;
    EXPECT_EQ(resolvedColour("chat_history_error").argb, sheet.theme.colorScheme.error.argb) << each.what;
    EXPECT_EQ(resolvedColour("plan_strip_success").argb, semanticColors(sheet.theme).success.argb) << each.what;
  }
  (void)ThemeStyleProvider::applyToScreen(before);
}

TEST(ScreenThemeTest, ATextViewIsDrawnOnTheThemesCanvasInLightAndDark) {
  TESSAREL_REQUIRE_DISPLAY();
  const ThemeInputs before = ThemeStyleProvider::screenSheet()->inputs;
  for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
    const ThemeSheet& sheet = ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, brightness));
    Gtk::Window window;
    Gtk::TextView text;
    text.get_buffer()->set_text("Notes");
    text.set_size_request(200, 80);
    window.add(text);
    window.show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(text));
    const auto image = test::renderWidget(text);
    ASSERT_TRUE(image);
    // The text sits at the top left, so a pixel near the opposite corner shows the view's
    // background and no glyph.
    EXPECT_EQ(test::pixelAt(image, image->get_width() - 4, image->get_height() - 4), sheet.theme.canvasColor.argb)
        << (brightness == Brightness::dark ? "dark" : "light");
  }
  (void)ThemeStyleProvider::applyToScreen(before);
}

TEST(ScreenThemeTest, ADisabledPrimaryButtonLosesItsFillNotOnlyItsTextColour) {
  TESSAREL_REQUIRE_DISPLAY();
  const ThemeInputs before = ThemeStyleProvider::screenSheet()->inputs;
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    const ThemeSheet& sheet = ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, brightness));
    Gtk::Window window;
    Gtk::Button save("Save");
    save.get_style_context()->add_class("suggested-action");
    save.set_sensitive(false);
    window.add(save);
    window.show_all();
    test::pumpEvents();
    GdkRGBA* fill = nullptr;
    // Asks for the fill as a style value, which avoids sampling a translucent colour already
    // blended with the window behind it. GTK hands back an allocated GdkRGBA that the caller must
    // free, and the argument list has to end with a null pointer.
    gtk_style_context_get(save.get_style_context()->gobj(), GTK_STATE_FLAG_INSENSITIVE, "background-color", &fill,
                          nullptr);
    ASSERT_NE(fill, nullptr);
    const Color onSurface = sheet.theme.colorScheme.onSurface;
    // The disabled fill is the theme's onSurface colour at 12 percent opacity. The channels are
    // not multiplied by the alpha, so red can be compared directly, within one step of 255 for
    // rounding.
    EXPECT_NEAR(fill->alpha, 0.12, 0.01);
    EXPECT_NEAR(fill->red * 255, onSurface.red(), 1);
    gdk_rgba_free(fill);
  }
  (void)ThemeStyleProvider::applyToScreen(before);
}

// The desktop theme's spinner is an SVG, which loads the SVG library into a process that has no other use for it at
// start; the sheet draws every spinner from the bundle's symbolic PNG, recoloured like the theme's own.
TEST(ScreenThemeTest, SpinnersAreDrawnFromTheBundlesSymbolicPngInLightAndDark) {
  TESSAREL_REQUIRE_DISPLAY();
  const ThemeInputs before = ThemeStyleProvider::screenSheet()->inputs;
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    (void)ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, brightness));
    const Gtk::IconInfo icon = Gtk::IconTheme::get_default()->lookup_icon("tessarel-spinner-symbolic", 36);
    ASSERT_TRUE(icon);
    // The tail of the path is compared because an icon name alone does not tell which file it
    // resolved to.
    EXPECT_TRUE(std::string(icon.get_filename())
                    .ends_with("assets/icons/hicolor/scalable/status/tessarel-spinner-symbolic.symbolic.png"))
        << icon.get_filename();
    Gtk::Window window;
    Gtk::Spinner spinner;
    spinner.set_size_request(36, 36);
    spinner.start();
    window.add(spinner);
    window.show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(spinner));
    // saveScreenshot fails the test on a capture of one flat colour, so a spinner that draws
    // nothing is caught here without a pixel check.
    EXPECT_TRUE(test::saveScreenshot(spinner, brightness == Brightness::dark ? "spinner_dark" : "spinner_light"));
  }
  (void)ThemeStyleProvider::applyToScreen(before);
}

TEST(ScreenThemeTest, AScreenshotOfOneFlatColourOrOfAWidgetNotOnScreenFailsTheTest) {
  TESSAREL_REQUIRE_DISPLAY();
  Gtk::Window window;
  Gtk::Box blank;
  blank.set_size_request(80, 40);
  window.add(blank);
  window.show_all();
  // The macro passes only if the statement raises exactly one non-fatal failure containing this
  // text. It may use local variables, which its counterpart for fatal failures does not allow.
  EXPECT_NONFATAL_FAILURE((void)test::saveScreenshot(blank, "flat_capture"), "one flat colour");
  // A refused capture must not leave an image behind that could be taken for a good one.
  EXPECT_FALSE(std::filesystem::exists(test::screenshotPath("flat_capture")));

  // The label has no parent window and is never shown, so there is no frame to capture.
  Gtk::Label offScreen("never shown");
  EXPECT_NONFATAL_FAILURE((void)test::saveScreenshot(offScreen, "off_screen"), "painted no frame");
}

}  // namespace
}  // namespace tessarel::theme_style_provider_test
