/*
 * Tests how a split view shares its width between areas placed side by side, first as plain
 * arithmetic and then with real widgets. The arithmetic tests pass numbers straight to
 * layoutSplitSizes and dragSplitDivider and need no display. The widget tests build a view around
 * a shared controller, resize or drag it and read the sizes back. The controller outlives the
 * window, so a test can destroy a view, build another on the same controller and see which sizes
 * return.
 */
#include "app/widgets/layouts/split_view.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// The vectors run in parallel, one entry per area from first to last. A previous of all zeros
// stands for areas never laid out.
struct LayoutCase {
  const char* shows;
  std::vector<double> previous;
  std::vector<double> minimums;
  double total;
  std::vector<double> expected;
};

// Taking {100, 300, 300} down to 450 removes 250: the last area gives 200 and stops at its minimum
// of 100, then the middle one gives the other 50. Growing {50, 0} to 300 first lifts the first
// area to its 80; the last takes the remaining 220, though that is still under its 500.
TEST(SplitLayoutTest, TheLastAreaGivesWayFirstAndAreasUnderTheirMinimumRecoverFirstToLast) {
  const std::vector<LayoutCase> cases = {
      {"same width: nothing moves", {100, 900}, {80, 500}, 1000, {100, 900}},
      {"shrinking takes from the last area", {100, 900}, {80, 500}, 800, {100, 700}},
      {"then from the one before it", {100, 900}, {80, 500}, 590, {90, 500}},
      {"at their minimums the last goes under first", {100, 900}, {80, 500}, 560, {80, 480}},
      {"down to nothing", {80, 500}, {80, 500}, 60, {60, 0}},
      {"and then the first", {80, 220}, {80, 500}, 50, {50, 0}},
      {"growing gives the last area the extra", {100, 700}, {80, 500}, 1000, {100, 900}},
      {"areas under their minimum recover first to last", {50, 0}, {80, 500}, 300, {80, 220}},
      {"and the last takes the rest", {50, 0}, {80, 500}, 1000, {80, 920}},
      {"three areas: the middle waits for the last", {100, 300, 300}, {50, 100, 100}, 450, {100, 250, 100}},
      {"never laid out: the first recovers first", {0, 0}, {80, 500}, 1000, {80, 920}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(layoutSplitSizes(c.previous, c.minimums, c.total), c.expected) << c.shows;
  }
}

TEST(SplitLayoutTest, ADividerTradesWidthBetweenItsNeighboursAboveTheirMinimums) {
  const std::vector<double> minimums{200, 100, 100};
  const std::vector<double> start{400, 300, 300};
  EXPECT_EQ(dragSplitDivider(start, minimums, 0, 50), (std::vector<double>{450, 250, 300}));
  EXPECT_EQ(dragSplitDivider(start, minimums, 0, 500), (std::vector<double>{600, 100, 300})) << "stops at 100";
  EXPECT_EQ(dragSplitDivider(start, minimums, 0, -500), (std::vector<double>{200, 500, 300})) << "stops at 200";
  EXPECT_EQ(dragSplitDivider(start, minimums, 1, 120), (std::vector<double>{400, 420, 180}));
  EXPECT_EQ(dragSplitDivider(start, minimums, 2, 10), start) << "no divider after the last area";
  EXPECT_EQ(dragSplitDivider({100, 100}, {150, 150}, 0, 10), (std::vector<double>{100, 100}))
      << "minimums that do not fit leave the areas as they are";
  // A maximum of 0 means no limit: the second area ends at 180 although its entry is 0. The first
  // can grow only by 120, from 400 to 520, so the second loses 120 and not the 500 asked for.
  const std::vector<double> maximums{520, 0, 0};
  EXPECT_EQ(dragSplitDivider(start, minimums, 0, 500, maximums), (std::vector<double>{520, 180, 300}))
      << "stops at the first area's 520";
  EXPECT_EQ(dragSplitDivider(start, minimums, 0, -150, {0, 350, 0}), (std::vector<double>{350, 350, 300}))
      << "stops at the second area's 350";
}

class SplitViewTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // The returned reference is valid only until window_ is reset or replaced, because the view is
  // destroyed with its window. EXPECT is used since ASSERT needs a function that returns void.
  SplitView& show(int width, std::shared_ptr<SplitViewController> controller) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 300);
    auto* split = Gtk::make_managed<SplitView>(
        std::move(controller),
        std::vector<Gtk::Widget*>{Gtk::make_managed<Gtk::Label>("left"),
                                  Gtk::make_managed<Gtk::Label>("a long label that wants more room than it gets")},
        ThemeStyleProvider::currentTheme().colorScheme);
    window_->add(*split);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*window_));
    return *split;
  }
  void resize(int width) {
    window_->resize(width, 300);
    // A resize is only a request, so the loop runs until the view has been allocated the new
    // width.
    ASSERT_TRUE(test::runLoopUntil([&] { return window_->get_child()->get_allocated_width() == width; }));
    test::pumpEvents();
  }

  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(SplitViewTest, TheAreasTakeTheirSharesOfTheWidthBetweenTheDividersAndClipTheirContent) {
  // The divider takes 8 of the 808 pixels and leaves 800: 0.125 of that is 100 and 0.875 is 700.
  // The second number of each area is its minimum share.
  auto controller = std::make_shared<SplitViewController>(std::vector<SplitArea>{{0.125, 0.08}, {0.875, 0.5}});
  SplitView& split = show(808, controller);
  ASSERT_EQ(split.sizes().size(), 2u);
  EXPECT_DOUBLE_EQ(split.sizes()[0], 100);
  EXPECT_DOUBLE_EQ(split.sizes()[1], 700);
  Gtk::Widget* left = test::findWidgetByName(split, "split_view_area_0");
  Gtk::Widget* divider = test::findWidgetByName(split, "split_view_divider_0");
  Gtk::Widget* right = test::findWidgetByName(split, "split_view_area_1");
  ASSERT_TRUE(left && divider && right);
  EXPECT_EQ(left->get_allocated_width(), 100);
  EXPECT_EQ(divider->get_allocated_width(), SplitView::kDividerThickness);
  EXPECT_EQ(right->get_allocation().get_x(), 108);

  resize(408);
  EXPECT_DOUBLE_EQ(split.sizes()[0], 100) << "the last area gave way";
  EXPECT_DOUBLE_EQ(split.sizes()[1], 300);
  EXPECT_LT(right->get_allocated_width(), 400) << "the long label is clipped, not given its width";
  EXPECT_DOUBLE_EQ(controller->areas()[0].flex, 0.25) << "the controller keeps the shares";
}

TEST_F(SplitViewTest, ADragStopsAtTheMinimumAndASplitViewBuiltAgainKeepsTheSizes) {
  auto controller = std::make_shared<SplitViewController>(std::vector<SplitArea>{{0.65, 0.3}, {0.35, 0.2}});
  SplitView& split = show(1008, controller);
  // The areas start at 650 and 350. The second can give only 150 before it reaches its minimum of
  // 200, so the first stops at 800, and the drag by -100 then brings it to 700.
  split.dragDivider(0, 500);
  test::pumpEvents();
  EXPECT_DOUBLE_EQ(split.sizes()[1], 200) << "the details panel never goes under 20 %";
  split.dragDivider(0, -100);
  test::pumpEvents();
  EXPECT_DOUBLE_EQ(split.sizes()[0], 700);
  window_.reset();
  SplitView& again = show(1008, controller);
  EXPECT_DOUBLE_EQ(again.sizes()[0], 700);
  EXPECT_DOUBLE_EQ(again.sizes()[1], 300);
}

TEST_F(SplitViewTest, ASplitViewBuiltAgainAtAnotherWidthKeepsTheSizesAResizeWouldHave) {
  auto controller = std::make_shared<SplitViewController>(std::vector<SplitArea>{{0.25, 0.1}, {0.75, 0.5}});
  SplitView& wide = show(1608, controller);
  EXPECT_DOUBLE_EQ(wide.sizes()[0], 400);
  // With 800 to share, the second area's minimum is 400, so both areas end at 400 and the first
  // holds half the width. Applying that half to 1600 would make it 800, not the 400 expected after
  // the rebuild.
  resize(808);
  EXPECT_DOUBLE_EQ(wide.sizes()[0], 400) << "the last area gave way";
  window_.reset();
  // As a screen builds its split again when the window is wide once more after a layout without it.
  SplitView& again = show(1608, controller);
  EXPECT_DOUBLE_EQ(again.sizes()[0], 400) << "the share of the narrow window made the first area wider";
  EXPECT_DOUBLE_EQ(again.sizes()[1], 1200);
  // Shares set on purpose still win.
  controller->setFlexes({0.5, 0.5});
  window_.reset();
  EXPECT_DOUBLE_EQ(show(1608, controller).sizes()[0], 800);
}

}  // namespace
}  // namespace tessarel
