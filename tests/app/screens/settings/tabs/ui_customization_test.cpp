// The "UI" tab over the application's stored appearance preferences.

#include "app/screens/settings/tabs/ui_customization.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <string>

#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::ui_customization_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Each outcome is read where it ends up: the theme from the two controllers through container_,
// the gradient from the toasts on window_. The clicks can then wait for the stored result instead
// of the look of a button.
class UICustomizationTest : public test::SignedInWindowTest {
 protected:
  // Matches the whole text, so two toasts for one preset give 2 and fail the test.
  int gradientToasts() {
    int count = 0;
    for (const std::string& toast : test::toastTexts(*window_)) count += toast == "Gradient applied!" ? 1 : 0;
    return count;
  }
  ThemeMode storedMode() {
    // A null value counts as system, so a wait for dark cannot end before the preferences are
    // there.
    const auto* stored = container_.read(uIPreferencesControllerProvider).value();
    return stored ? stored->themeMode : ThemeMode::system;
  }
  ThemeMode themeMode() {
    const auto* settings = container_.read(themeControllerProvider).value();
    return settings ? settings->themeMode : ThemeMode::system;
  }
};

TEST_F(UICustomizationTest, DarkModeGoesToBothControllersAndAPresetGradientToastsOnce) {
  for (const int width : {1280, 599}) {
    show("/settings?tab=UI", false, width);
    shown("appearance_settings_panel");
    EXPECT_TRUE(test::saveScreenshot(*window_, "ui_customization_" + std::to_string(width) + ".png"));
    window_.reset();
    // Work queued by the destroyed window runs out here, before the next one is built.
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  show("/settings?tab=UI", false, 1280);
  ASSERT_TRUE(clickOnScreenUntil("theme_mode_dark",
                                 [this] { return storedMode() == ThemeMode::dark && themeMode() == ThemeMode::dark; }));
  ASSERT_TRUE(clickOnScreenUntil("color_mode_gradient", [this] { return laidOut("gradient_preset_grid"); }));
  ASSERT_TRUE(clickOnScreenUntil("gradient_preset_Ocean Breeze", [this] { return gradientToasts() > 0; }));
  // The wait above ends at the first toast, so twenty more turns give a second one time to appear.
  for (int turn = 0; turn < 20; ++turn) test::runOneTurn();
  EXPECT_EQ(gradientToasts(), 1);
  EXPECT_TRUE(test::saveScreenshot(*window_, "ui_customization_dark_1280.png"));
}

}  // namespace
}  // namespace tessarel::ui_customization_test
