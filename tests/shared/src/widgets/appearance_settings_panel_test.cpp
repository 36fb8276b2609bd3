/*
 * Shows an appearance settings panel in a GTK window, finds its controls by widget name, clicks
 * them and compares what is reported with what is displayed. Reports turns the panel's callbacks
 * into one ordered list of strings, so a single comparison checks kind, value, order and number of
 * reports. On its own the panel displays the preferences passed to its constructor or to
 * setPreferences, and a click reports without changing the display. The last test puts an
 * application host over a provider container in place of those callbacks, and there a click comes
 * back to the panel through the stored state.
 */
#include "shared/src/widgets/appearance_settings_panel.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/gradient_presets.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/accent_color_picker.h"
#include "shared/src/widgets/appearance_settings_host.h"
#include "shared/src/widgets/gradient_preset_grid.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/theme_mode_selector.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::appearance_settings_panel_test {
namespace {

const ColorScheme kScheme = ColorScheme::tonalSpot(Color{0xFF39BF97}, Brightness::light);

// Every callback the panel makes, as text.
struct Reports {
  std::vector<std::string> seen;

  // The lambdas capture this, so the Reports object must stay where it is and outlive the panel.
  // An accent is recorded as the decimal of its argb value, a gradient by its preset name or as
  // "custom" when it has none.
  AppearanceSettingsCallbacks callbacks() {
    return {
        .onThemeModeChanged = [this](ThemeMode mode) { seen.push_back(themeModeText(mode)); },
        .onAccentColorChanged = [this](Color color) { seen.push_back("accent " + std::to_string(color.argb)); },
        .onUseGradientChanged = [this](bool on) { seen.push_back(on ? "gradient on" : "gradient off"); },
        .onGradientChanged =
            [this](const GradientConfig& config) { seen.push_back(config.presetName.value_or("custom")); },
        .onAppStyleChanged = [this](AppStyle style) { seen.push_back(appStyleText(style)); },
    };
  }
};

// GTK is up before the fixture's window is made.
struct GtkFirst {
  bool gtkReady = test::ensureGtk();
};

// GtkFirst is a base and not a member because bases are constructed before members: ensureGtk has
// run by the time window_ is built.
class PanelTest : public testing::Test, protected GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // The panel shown in a window of `width`.
  void show(Gtk::Widget& widget, int width = 720) {
    window_.set_default_size(width, 900);
    window_.add(widget);
    window_.show_all();
    test::pumpEvents();
  }

  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    // Null when the window holds no widget of that name, which is how the tests see that a section
    // is gone. A dialog is a toplevel of its own and is not found from here.
    return test::findWidgetAs<T>(window_, name);
  }

  Gtk::Window window_;
  Reports reports_;
};

TEST_F(PanelTest, TheLastSectionIsAccentColorWithTheGradientOffAndGradientStyleWithItOn) {
  UIPreferencesBase preferences;
  AppearanceSettingsPanel panel(preferences, reports_.callbacks(), kScheme);
  show(panel);
  EXPECT_EQ(panel.sectionTitles(), (std::vector<std::string>{"Theme", "Style", "Color Mode", "Accent Color"}));
  EXPECT_EQ(find("gradient_preset_grid"), nullptr);
  EXPECT_NE(find("accent_color_picker"), nullptr);

  preferences.useGradient = true;
  panel.setPreferences(preferences);
  test::pumpEvents();
  EXPECT_EQ(panel.sectionTitles(), (std::vector<std::string>{"Theme", "Style", "Color Mode", "Gradient Style"}));
  EXPECT_NE(find("gradient_preset_grid"), nullptr);
  EXPECT_EQ(find("accent_color_picker"), nullptr);
  EXPECT_NE(find("custom_gradient_builder"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(window_, "appearance_panel_gradient"));
  // Neither building the panel nor setPreferences may count as a choice, or a host would be told
  // to store what it had just handed over.
  EXPECT_TRUE(reports_.seen.empty());
}

TEST_F(PanelTest, APresetConfigurationSelectsOnlyItsTileAndACustomOneNone) {
  UIPreferencesBase preferences;
  preferences.useGradient = true;
  preferences.gradientConfig = GradientPresets::oceanBreeze();
  AppearanceSettingsPanel panel(preferences, reports_.callbacks(), kScheme);
  show(panel);
  // Each preset needs a presetName, as it is dereferenced to form the widget name. The result
  // follows the order of allPresets; a tile that is not found is left out.
  const auto selectedTiles = [this] {
    std::vector<std::string> names;
    for (const GradientConfig& preset : GradientPresets::allPresets()) {
      auto* tile = find<GradientPresetTile>("gradient_preset_" + *preset.presetName);
      if (tile && tile->isSelected()) names.push_back(*preset.presetName);
    }
    return names;
  };
  EXPECT_EQ(selectedTiles(), (std::vector<std::string>{"Ocean Breeze"}));

  // Two colours and no preset name: the mark on Ocean Breeze must go and no other tile may take
  // it. The reset below covers having no configuration at all.
  preferences.gradientConfig =
      GradientConfig{{Color{0xFF000000}, Color{0xFFFFFFFF}}, std::nullopt, GradientDirection::horizontal, std::nullopt};
  panel.setPreferences(preferences);
  EXPECT_TRUE(selectedTiles().empty());
  preferences.gradientConfig.reset();
  panel.setPreferences(preferences);
  EXPECT_TRUE(selectedTiles().empty());

  find<Gtk::Button>("gradient_preset_Peachy")->clicked();
  EXPECT_EQ(reports_.seen, (std::vector<std::string>{"Peachy"}));
}

TEST_F(PanelTest, TheDefaultAccentShowsItsHexAndMarksNoQuickPickWhileTealMarksTeal) {
  UIPreferencesBase preferences;
  preferences.accentColor = Color{0xFF39BF97};
  AppearanceSettingsPanel panel(preferences, reports_.callbacks(), kScheme);
  show(panel);
  // The top byte is the alpha and is not shown: 0xFF39BF97 reads #39BF97.
  EXPECT_EQ(find<Gtk::Label>("accent_color_hex")->get_text(), "#39BF97");
  for (const auto& pick : AccentColorPicker::quickPicks()) {
    EXPECT_FALSE(find<QuickColorSwatch>(std::string("quick_pick_") + pick.name)->isSelected()) << pick.name;
  }

  preferences.accentColor = Color{0xFF009688};
  panel.setPreferences(preferences);
  EXPECT_TRUE(find<QuickColorSwatch>("quick_pick_teal")->isSelected());
  EXPECT_FALSE(find<QuickColorSwatch>("quick_pick_blue")->isSelected());
  EXPECT_EQ(find<Gtk::Widget>("quick_pick_teal")->get_tooltip_text(), "Teal");

  find<Gtk::Button>("quick_pick_blue")->clicked();
  // The whole argb value is reported, alpha included: 0xFF2196F3 is 4280391411 in decimal.
  EXPECT_EQ(reports_.seen, (std::vector<std::string>{"accent " + std::to_string(0xFF2196F3u)}));
}

TEST_F(PanelTest, EachChoiceIsReportedWhileTheShownChoiceWaitsForTheHost) {
  UIPreferencesBase preferences;
  AppearanceSettingsPanel panel(preferences, reports_.callbacks(), kScheme);
  show(panel);
  // GTK moves the mark of a radio group by itself on set_active. No setPreferences follows here,
  // so the panel has to put it back on the system button, as checked below.
  find<Gtk::RadioButton>("theme_mode_dark")->set_active(true);
  find<Gtk::Button>("app_style_material")->clicked();
  // Cupertino is the style already in force, so this click reports nothing: four actions, three
  // entries.
  find<Gtk::Button>("app_style_cupertino")->clicked();
  find<Gtk::Button>("color_mode_gradient")->clicked();
  EXPECT_EQ(reports_.seen, (std::vector<std::string>{"ThemeMode.dark", "AppStyle.material", "gradient on"}));
  EXPECT_TRUE(find<Gtk::RadioButton>("theme_mode_system")->get_active());
  EXPECT_EQ(find<Gtk::Button>("app_style_cupertino")->get_label(), "✓  Crystal");
  EXPECT_EQ(find<Gtk::Button>("app_style_material")->get_label(), "✦  Aurora");
}

TEST_F(PanelTest, TheColourDialogAppliesTheCurrentColourUnmovedAndCancelReportsNothing) {
  UIPreferencesBase preferences;
  preferences.accentColor = Color{0xFF39BF97};
  AppearanceSettingsPanel panel(preferences, reports_.callbacks(), kScheme);
  show(panel);
  // The name has to belong to a Gtk::Dialog for the cast to hold. Hidden windows are skipped, so a
  // dialog already answered is not answered again, and the lambda returns right after response
  // because a handler may destroy windows in the list.
  const auto answerDialog = [](int response) {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (window->get_name() == "color_picker_dialog" && window->get_visible()) {
        EXPECT_EQ(window->get_title(), "Choose Accent Color");
        static_cast<Gtk::Dialog*>(window)->response(response);
        return true;
      }
    }
    return false;
  };
  find<Gtk::Button>("accent_change_color")->clicked();
  test::pumpEvents();
  ASSERT_TRUE(answerDialog(Gtk::RESPONSE_CANCEL));
  test::pumpEvents();
  EXPECT_TRUE(reports_.seen.empty());

  find<Gtk::Button>("accent_change_color")->clicked();
  test::pumpEvents();
  ASSERT_TRUE(answerDialog(Gtk::RESPONSE_OK));
  // The report may come in a later turn of the main loop than the response, so the test waits for
  // it.
  ASSERT_TRUE(test::runLoopUntil([this] { return !reports_.seen.empty(); }));
  EXPECT_EQ(reports_.seen, (std::vector<std::string>{"accent " + std::to_string(0xFF39BF97u)}));
}

struct WidthCase {
  int width;
  Gtk::Orientation orientation;
};

class ThemeModeLayout : public PanelTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(ThemeModeLayout, StacksBelowSixHundredPixelsAndStandsInARowFromThere) {
  ThemeModeSelector selector(ThemeMode::system, [](ThemeMode) {});
  show(selector, GetParam().width);
  // Without this check a minimum size above 599 could widen the selector and put the case on the
  // other side of the breakpoint.
  ASSERT_EQ(selector.get_allocated_width(), GetParam().width);
  const bool row = GetParam().orientation == Gtk::ORIENTATION_HORIZONTAL;
  const auto laidOut = [&] {
    // Equal y means that the first and last choices share a line. Orientation and positions must
    // agree, since a new orientation shows in the positions only after another layout pass.
    const int lightY = find("theme_mode_light")->get_allocation().get_y();
    const int systemY = find("theme_mode_system")->get_allocation().get_y();
    return selector.get_orientation() == GetParam().orientation && (lightY == systemY) == row;
  };
  EXPECT_TRUE(test::runLoopUntil(laidOut, std::chrono::seconds(2)));
}

INSTANTIATE_TEST_SUITE_P(Widths, ThemeModeLayout,
                         testing::Values(WidthCase{599, Gtk::ORIENTATION_VERTICAL},
                                         WidthCase{600, Gtk::ORIENTATION_HORIZONTAL}),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                           return std::to_string(info.param.width);
                         });

TEST_F(PanelTest, TheApplicationHostStoresAPresetShowsTheToastAndRebuildsThePanel) {
  platform::ProviderContainer container;
  test::runUntilComplete(container.future(uIPreferencesControllerProvider));
  test::runUntilComplete(container.future(themeControllerProvider));
  std::vector<std::string> toasts;
  auto panel = makeAppearanceSettingsPanel(container, uIPreferencesControllerProvider, themeControllerProvider,
                                           {.showInfoToast = [&](const std::string& text) { toasts.push_back(text); }});
  show(*panel);

  find<Gtk::Button>("color_mode_gradient")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return panel->sectionTitles().back() == "Gradient Style"; }));
  // No tile has been clicked yet: turning the gradient on is enough to have this preset marked.
  EXPECT_TRUE(find<GradientPresetTile>("gradient_preset_Vibrant Mesh")->isSelected());

  find<Gtk::Button>("gradient_preset_Cool Sky")->clicked();
  // Checked without running the loop: the toast comes within the click, while the mark on the tile
  // waits for the stored state. The tile is looked up anew on each turn because a rebuild may
  // replace it.
  EXPECT_EQ(toasts, (std::vector<std::string>{"Gradient applied!"}));
  ASSERT_TRUE(test::runLoopUntil([&] { return find<GradientPresetTile>("gradient_preset_Cool Sky")->isSelected(); }));

  find<Gtk::RadioButton>("theme_mode_dark")->set_active(true);
  ASSERT_TRUE(test::runLoopUntil([&] {
    const auto& mode = container.read(themeControllerProvider);
    return mode.value() && mode.value()->themeMode == ThemeMode::dark && !mode.isLoading();
  }));
  ASSERT_TRUE(test::runLoopUntil([&] { return find<Gtk::RadioButton>("theme_mode_dark")->get_active(); }));
  // The theme mode is held in two controllers, and a choice in the panel has to reach both.
  EXPECT_EQ(container.read(uIPreferencesControllerProvider).value()->themeMode, ThemeMode::dark);
}

}  // namespace
}  // namespace tessarel::appearance_settings_panel_test
