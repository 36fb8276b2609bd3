// A screen reader reads a page's accessible tree as soon as the page is built and again while it loads and shows:
// every object it meets then is whole (a state set, a parent, children still there), so the read raises no
// complaint of the toolkit, which fails the test.

#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "tests/app/routes/main_screens.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/accessible_names.h"

namespace tessarel::accessible_tree_test {
namespace {

using test::kBound;
using test::kEveryMainScreen;
using test::MainScreen;
using test::mainScreenName;
using test::runLoopUntil;

class AccessibleTreeTest : public test::SignedInWindowTest, public testing::WithParamInterface<MainScreen> {};

const MainScreen kMainScreens[] = {
    {kDashboardLocation, {"assessment_date_asm-1001"}},
    {"/reports", {"report_card_0x5eed0001", "report_grid_0x5eed0001"}},
    {test::kWorkspace, {"assessment_header_tab_customer_quotes"}},
    {"/reports/0x5eed0001", {"report_back_button"}},
    {"/schedule", {"schedule_calendar_grid"}},
    {"/analytics", {"analytics_trend_chart"}},
};

TEST_P(AccessibleTreeTest, AMainScreensTreeReadsWholeAsItIsBuiltWhileItLoadsAndOnceShown) {
  const MainScreen& screen = GetParam();
  show(screen.location, true);
  EXPECT_GT(test::readAccessibleTree(*window_), 0);
  // Read again and again until the page has loaded, as a reader that follows the changes does; at every turn of
  // the loop, a read of the whole workspace would leave the page no time to load.
  int turn = 0;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        if (turn++ % 40 == 0) (void)test::readAccessibleTree(*window_);
        for (const std::string& name : screen.marks) {
          Gtk::Widget* mark = find(name);
          if (mark && mark->get_is_drawable()) return true;
        }
        return false;
      },
      kBound));
  EXPECT_GT(test::readAccessibleTree(*window_), 20);
}

INSTANTIATE_TEST_SUITE_P(MainScreens, AccessibleTreeTest, testing::ValuesIn(kMainScreens));

class ControlNamesTest : public test::SignedInWindowTest, public testing::WithParamInterface<MainScreen> {};

// Every button, toggle, menu item, entry and link a screen shows has a name a screen reader says: not empty, and not
// the ligature of its icon.
TEST_P(ControlNamesTest, EveryControlOfAMainScreenSaysWhatItDoes) {
  const MainScreen& screen = GetParam();
  show(screen.location, screen.underChat, screen.width);
  if (screen.tap) {
    ASSERT_TRUE(clickOnScreenUntil(screen.tap, [&] { return find(screen.marks.front()) != nullptr; })) << screen.tap;
  }
  ASSERT_TRUE(runLoopUntil(
      [&] {
        for (const std::string& name : screen.marks) {
          Gtk::Widget* mark = find(name);
          if (mark && mark->get_is_drawable()) return true;
        }
        return false;
      },
      kBound))
      << screen.location;
  test::pumpEvents();
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << screen.location;
}

INSTANTIATE_TEST_SUITE_P(MainScreens, ControlNamesTest, testing::ValuesIn(kEveryMainScreen), mainScreenName);

}  // namespace
}  // namespace tessarel::accessible_tree_test
