// Every main screen at a desktop's width and at the narrowest the shell lays out: the window keeps the width the
// user gave it (no page asks for more), the page shows, and a screenshot of each is kept.
#include <string>

#include "tests/app/routes/main_screens.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::screen_widths_test {
namespace {

using test::kBound;
using test::MainScreen;
using test::runLoopUntil;

constexpr int kNarrowest = 600;

class ScreenWidthsTest : public test::SignedInWindowTest, public testing::WithParamInterface<MainScreen> {
 protected:
  bool loaded(const MainScreen& screen) {
    for (const std::string& name : screen.marks) {
      Gtk::Widget* mark = find(name);
      if (mark && mark->get_is_drawable()) return true;
    }
    return false;
  }
};

TEST_P(ScreenWidthsTest, AScreenShowsAtADesktopsWidthAndAtTheNarrowestWithoutWideningTheWindow) {
  const MainScreen& screen = GetParam();
  const std::string name = test::mainScreenName(testing::TestParamInfo<MainScreen>(screen, 0));
  show(screen.location, screen.underChat, screen.width);
  if (screen.tap) {
    ASSERT_TRUE(clickOnScreenUntil(screen.tap, [&] { return find(screen.marks.front()) != nullptr; })) << screen.tap;
  }
  ASSERT_TRUE(runLoopUntil([&] { return loaded(screen); }, kBound)) << screen.location;
  for (const int width : {1280, kNarrowest}) {
    window_->resize(width, 1000);
    EXPECT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound))
        << screen.location << " holds the window at " << window_->get_allocated_width() << " for " << width;
    test::runUntilIdle();
    EXPECT_TRUE(test::saveScreenshot(*window_, "screen_" + name + "_" + std::to_string(width)));
  }
}

INSTANTIATE_TEST_SUITE_P(MainScreens, ScreenWidthsTest, testing::ValuesIn(test::kEveryMainScreen),
                         test::mainScreenName);

}  // namespace
}  // namespace tessarel::screen_widths_test
