/*
 * Checks a tab controller alone, then with the bar and page views that share it. The controller
 * holds the index and signals its changes; a press on the bar goes to the controller, and the page
 * view shows the page at the new index. Time comes from a virtual clock, so an animation ends
 * exactly when a test advances to its end. The last test covers the keys made from tab labels.
 */
#include "shared/src/widgets/tab_controller.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/tab_bar.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

class TabControllerTest : public testing::Test {
 protected:
  // Has to be declared before scoped_, which is built from it and must be destroyed first.
  platform::VirtualClock clock_{1767225600000};
  platform::ScopedClock scoped_{clock_};
};

TEST_F(TabControllerTest, TheIndexMovesAtOnceAndAnAnimatedMoveReportsItsEnd) {
  TabController tabs(10, 12);
  EXPECT_EQ(tabs.index(), 9) << "clamped into the set";
  EXPECT_EQ(tabs.length(), 10);
  std::vector<std::pair<int, bool>> heard;
  sigc::connection listening =
      tabs.signalChanged().connect([&] { heard.emplace_back(tabs.index(), tabs.isAnimating()); });
  tabs.animateTo(2);
  EXPECT_EQ(tabs.index(), 2);
  EXPECT_EQ(tabs.previousIndex(), 9);
  EXPECT_TRUE(tabs.isAnimating());
  // Stops one millisecond short of the end, so the next advance pins the exact moment at which the
  // animation finishes.
  clock_.advance(TabController::kAnimation - std::chrono::milliseconds(1));
  EXPECT_TRUE(tabs.isAnimating());
  clock_.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(tabs.isAnimating());
  // -3 is clamped to 0, a real move from 2, and is heard with no animation. The following 0
  // changes nothing, so the list ends with one {0, false}.
  tabs.setIndex(-3);
  tabs.setIndex(0);
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}, {0, false}}))
      << "a move to the current index says nothing";
  listening.disconnect();
}

TEST_F(TabControllerTest, ABarSelectsItsTabsAndThePagesFollowTheController) {
  TESSAREL_REQUIRE_DISPLAY();
  auto controller = std::make_shared<TabController>(3);
  std::vector<Gtk::Widget*> pages;
  for (const char* name : {"one", "two", "three"}) {
    auto* page = Gtk::make_managed<Gtk::Label>(name);
    page->set_name(name);
    pages.push_back(page);
  }
  Gtk::Window window;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* bar =
      Gtk::make_managed<TabBar>(controller, std::vector<TabBarItem>{{"One", ""}, {"Quote Requests", ""}, {"Three", ""}},
                                TabBarForm::text, ThemeStyleProvider::currentTheme(), "tabs_");
  auto* view = Gtk::make_managed<TabPageView>(controller, pages);
  column->pack_start(*bar, false, false);
  column->pack_start(*view, true, true);
  window.add(*column);
  window.show_all();
  EXPECT_EQ(view->shownPage()->get_name(), "one");
  // The button's name is the bar's prefix plus the label's key: "tabs_" and "quote_requests".
  auto* second = test::findWidgetAs<Gtk::Button>(window, "tabs_quote_requests");
  ASSERT_NE(second, nullptr);
  second->clicked();
  EXPECT_EQ(controller->index(), 1);
  EXPECT_TRUE(controller->isAnimating()) << "a press animates";
  EXPECT_EQ(view->shownPage()->get_name(), "two");
  controller->setIndex(2);
  EXPECT_EQ(view->shownPage()->get_name(), "three");
  window.remove();
  // Deleting the column also destroys the bar and page view packed in it. A count of 1 then means
  // that only the test's own pointer is left; a view still holding the controller would raise it.
  delete column;
  EXPECT_EQ(controller.use_count(), 1) << "the views let the controller go";
}

// A screen keeps a page across its rebuilds: the view it left waits to be destroyed while the new one shows the page.
TEST_F(TabControllerTest, AViewWhosePageMovedOnToTheNextViewLeavesItWhereItIs) {
  TESSAREL_REQUIRE_DISPLAY();
  auto controller = std::make_shared<TabController>(2);
  Gtk::Label kept("kept");
  Gtk::Label first("first");
  Gtk::Label second("second");
  TabPageView earlier(controller, {&first, &kept});
  // A widget has one parent at a time, so the page must leave the earlier view before the later
  // one can take it.
  earlier.remove(kept);
  TabPageView later(controller, {&second, &kept});
  // Both views still follow the controller, so the earlier one hears this move too. It must
  // neither show the page at index 1 nor take it back, since that page now has another parent.
  controller->setIndex(1);
  EXPECT_EQ(later.shownPage(), &kept);
  EXPECT_EQ(kept.get_parent(), &later);
  // The labels are locals owned by the test, so they are taken out of the views before those are
  // destroyed.
  later.remove(kept);
  earlier.remove(first);
  later.remove(second);
}

TEST(SnakeCaseKeyTest, LabelsBecomeKeys) {
  EXPECT_EQ(snakeCaseKey("Quote Requests"), "quote_requests");
  EXPECT_EQ(snakeCaseKey("Details"), "details");
  // Outer spaces and the "!" leave no underscore behind, and the two inner spaces become a single
  // one.
  EXPECT_EQ(snakeCaseKey(" Material  List! "), "material_list");
}

}  // namespace
}  // namespace tessarel
