#include "shared/src/widgets/theme_mode_selector.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::theme_mode_selector_test {
namespace {

class ThemeModeSelectorTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
  }
};

// The switch of layout waits for the next turn of the loop; a selector that goes before it leaves nothing to run
// (the sanitizer build sees the use of the freed selector otherwise).
TEST_F(ThemeModeSelectorTest, ASelectorDestroyedWithItsLayoutSwitchPendingLeavesNothingToRun) {
  Gtk::Window window;
  window.set_default_size(ThemeModeSelector::kRowWidth + 100, 200);
  auto selector = std::make_unique<ThemeModeSelector>(ThemeMode::system, [](ThemeMode) {});
  window.add(*selector);
  window.show_all();
  test::pumpEvents();
  ASSERT_EQ(selector->get_orientation(), Gtk::ORIENTATION_HORIZONTAL);

  Gtk::Allocation narrow(0, 0, ThemeModeSelector::kRowWidth - 1, selector->get_allocated_height());
  selector->size_allocate(narrow);
  selector.reset();
  test::pumpEvents();
  EXPECT_EQ(window.get_child(), nullptr);
}

}  // namespace
}  // namespace tessarel::theme_mode_selector_test
