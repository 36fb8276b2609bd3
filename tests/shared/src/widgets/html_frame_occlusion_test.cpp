/*
 * Checks how an HTML frame learns that other content covers it. The frame is probed at a grid of
 * points, and its callback receives a flag when the answer changes. The first test works out the
 * grid by itself; the others build real windows, lay boxes over the frame or scroll it away, and
 * run the main loop until the expected number of reports has come in. Checks follow drawn frames,
 * so an idle window must cause none.
 */
#include "shared/src/widgets/html_frame_occlusion.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <list>
#include <optional>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::html_frame_occlusion_test {
namespace {

// The rectangle is given by its edges, and points keep one pixel inside them. A frame 100 x 30
// therefore spans 98 x 28 between its outer points, which gives 4 and 2 samples. A count is never
// below 2 nor above 8. Points run row by row, so index 3 ends the first row at (109, 21). A width
// of 2 leaves no span after the inset, hence no points.
TEST(OcclusionSamplingTest, AFrameOfOneHundredByThirtyIsSampledAtFourByTwoPointsIncludingItsCorners) {
  EXPECT_EQ(HtmlFrameOcclusion::sampleCount(98), 4);
  EXPECT_EQ(HtmlFrameOcclusion::sampleCount(28), 2);
  EXPECT_EQ(HtmlFrameOcclusion::sampleCount(0), 2);
  EXPECT_EQ(HtmlFrameOcclusion::sampleCount(10000), 8);
  const std::vector<std::pair<double, double>> points = HtmlFrameOcclusion::samplePoints({10, 20, 110, 50});
  ASSERT_EQ(points.size(), 8U);
  EXPECT_EQ(points.front(), (std::pair<double, double>{11, 21}));
  EXPECT_EQ(points[3], (std::pair<double, double>{109, 21}));
  EXPECT_EQ(points.back(), (std::pair<double, double>{109, 49}));
  EXPECT_TRUE(HtmlFrameOcclusion::samplePoints({0, 0, 2, 100}).empty()) << "two wide leaves nothing";
}

// Deriving from GtkFirst matters for order: a base is constructed before the widget members below.
class OcclusionTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    view_.set_size_request(100, 30);
    frame_.emplace(view_, [this](bool covered) { reports_.push_back(covered); });
    // The fixed position gives the frame known window coordinates, on which the boxes in the tests
    // depend.
    fixed_.put(*frame_, 20, 20);
    overlay_.add(fixed_);
    window_.add(overlay_);
    window_.set_default_size(300, 200);
    window_.show_all();
    // Waiting for the first report here lets the tests count on it: the next change is report
    // number two.
    ASSERT_TRUE(test::runLoopUntil([this] { return !reports_.empty(); }));
  }

  // The loop's ready work, then the reports made by then.
  void settle() {
    test::pumpEvents();
    static_cast<void>(test::runLoopUntil([] { return !g_main_context_pending(nullptr); }));
  }

  // A 6 x 6 box over the window at (x, y).
  Gtk::DrawingArea& cover(int x, int y) {
    // A list keeps its elements in place, so references returned earlier stay valid when more
    // boxes are added.
    auto& box = covers_.emplace_back();
    box.set_size_request(6, 6);
    // Aligned to the start, the box keeps its size and the margins alone set its position, instead
    // of its being stretched over the window.
    box.set_halign(Gtk::ALIGN_START);
    box.set_valign(Gtk::ALIGN_START);
    box.set_margin_start(x);
    box.set_margin_top(y);
    overlay_.add_overlay(box);
    // The window was shown before this box existed, so the box needs its own call.
    box.show();
    return box;
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Fixed fixed_;
  Gtk::DrawingArea view_;
  std::optional<HtmlFrameOcclusion> frame_;
  std::list<Gtk::DrawingArea> covers_;
  std::vector<bool> reports_;
};

TEST_F(OcclusionTest, TheFirstCheckReportsAndAnIdleWindowRunsNoFurtherChecks) {
  EXPECT_EQ(reports_, std::vector<bool>{false});
  settle();
  // The count is taken after settling, so checks caused by the first frames do not disturb the
  // comparison.
  const int evaluations = frame_->evaluations();
  for (int i = 0; i < 5; ++i) settle();
  EXPECT_EQ(frame_->evaluations(), evaluations) << "no check without a drawn frame";
  EXPECT_FALSE(g_main_context_pending(nullptr));
  EXPECT_EQ(reports_, std::vector<bool>{false});
}

TEST_F(OcclusionTest, ContentOverASamplePointCoversTheFrameAndItsRemovalUncoversItAfterTheNextFrame) {
  // The frame spans (20, 20) to (120, 50); its samples lie at x 21, 53.7, 86.3, 119 and y 21, 49.
  Gtk::DrawingArea& between = cover(30, 30);
  // No report is expected, so there is nothing to wait for but the loop's rest. The box covers 30
  // to 36 both ways, between the samples at x 21 and 53.7.
  settle();
  EXPECT_EQ(reports_, std::vector<bool>{false}) << "a box between the samples is not seen";

  // This box spans x 84 to 90 and y 45 to 51, and so holds the sample at (86.3, 49).
  Gtk::DrawingArea& over = cover(84, 45);
  ASSERT_TRUE(test::runLoopUntil([this] { return reports_.size() == 2; }));
  EXPECT_TRUE(reports_.back());

  // The cast is needed because the overlay's base class Bin has a remove() without arguments that
  // hides the container's.
  static_cast<Gtk::Container&>(overlay_).remove(over);
  ASSERT_TRUE(test::runLoopUntil([this] { return reports_.size() == 3; }));
  EXPECT_FALSE(reports_.back());
  static_cast<void>(between);
}

TEST_F(OcclusionTest, AFrameScrolledOutOfItsClippingAncestorIsCovered) {
  Gtk::DrawingArea view;
  view.set_size_request(100, 30);
  // Declared before the frame, so the list outlives the callback that writes to it.
  std::vector<bool> reports;
  HtmlFrameOcclusion frame(view, [&reports](bool covered) { reports.push_back(covered); });
  // Without this the column would stretch the frame to its own width.
  frame.set_halign(Gtk::ALIGN_START);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::DrawingArea spacer;
  spacer.set_size_request(100, 600);
  column.pack_start(frame, Gtk::PACK_SHRINK);
  column.pack_start(spacer, Gtk::PACK_SHRINK);
  Gtk::ScrolledWindow scroller;
  scroller.add(column);
  Gtk::Window window;
  window.set_default_size(200, 150);
  window.add(scroller);
  window.show_all();
  ASSERT_TRUE(test::runLoopUntil([&reports] { return !reports.empty(); }));
  EXPECT_EQ(reports, std::vector<bool>{false});

  // The frame is 30 high at the top of the column, so scrolling by 300 moves it wholly above the
  // visible part. Nothing lies over it; being clipped away counts as covered.
  scroller.get_vadjustment()->set_value(300);
  ASSERT_TRUE(test::runLoopUntil([&reports] { return reports.size() == 2; }));
  EXPECT_TRUE(reports.back());
  // The frame is taken out of the tree while all the widgets are still alive, rather than leaving
  // that to the order of their destructors.
  window.remove();
  column.remove(frame);
}

}  // namespace
}  // namespace tessarel::html_frame_occlusion_test
