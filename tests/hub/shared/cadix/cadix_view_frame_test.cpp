/*
 * Lays a view frame out in a real GTK window and checks where its trailing button lands, how the
 * eyebrow is written and what content reserve the body reports. Each test calls shown() with a
 * width and a fill flag, which builds the frame and runs the main loop until the layout has
 * settled; the test then finds widgets by name. The fixture owns the window, so a test never sees
 * another's widgets.
 */
#include "hub/shared/cadix/cadix_view_frame.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::cadix_view_frame_test {
namespace {

namespace test = tessarel::test;

// Base classes are constructed before members, so GtkFirst is in place before window_ is created.
class CadixViewFrameTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // A frame of `width` with a trailing button, laid out in a window.
  CadixViewFrame& shown(int width, bool fill = false) {
    auto* trailing = Gtk::make_managed<Gtk::Button>("New");
    trailing->set_name("frame_trailing");
    auto* body = Gtk::make_managed<Gtk::Label>("body");
    body->set_name("frame_body");
    frame_ = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 07 \u2014 Backcosting",
                                                                     .title = "Backcosting",
                                                                     .lede = "What the jobs cost.",
                                                                     .child = body,
                                                                     .trailing = trailing,
                                                                     .padding = {0, 0, 0, 0},
                                                                     .fill = fill});
    // GTK uses the default size when a window is first shown, so it has to be set before
    // show_all().
    window_.set_default_size(width, 400);
    window_.add(*frame_);
    window_.show_all();
    // A width-dependent layout can queue another resize after its first allocation, so one pass
    // may be too early to measure.
    for (int round = 0; round < 3; ++round) {
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      (void)test::waitForPaintedFrame(window_);
    }
    return *frame_;
  }

  Gtk::Window window_;
  // Managed by GTK and owned through window_, so it must not be deleted here or used after the
  // window is gone.
  CadixViewFrame* frame_ = nullptr;
};

TEST_F(CadixViewFrameTest, TheTrailingViewStandsBesideTheHeadingFrom520Wide) {
  EXPECT_TRUE(shown(520).trailingBeside());
  auto* eyebrow = dynamic_cast<Gtk::Label*>(test::findWidgetByName(window_, "cadix_view_frame_eyebrow"));
  ASSERT_NE(eyebrow, nullptr);
  EXPECT_EQ(eyebrow->get_text(), "SECTION 07 \u2014 BACKCOSTING");
}

TEST_F(CadixViewFrameTest, TheTrailingViewGoesUnderTheHeadingBelow520) {
  // One pixel under the width of the test above, so the pair pins both sides of the breakpoint.
  EXPECT_FALSE(shown(519).trailingBeside());
  Gtk::Widget* trailing = test::findWidgetByName(window_, "frame_trailing");
  Gtk::Widget* lede = test::findWidgetByName(window_, "cadix_view_frame_lede");
  int x = 0;
  int y = 0;
  // Maps the button's top left corner into the lede's coordinates: a positive y means it starts
  // lower than the lede does. The call fails if the two share no window.
  ASSERT_TRUE(trailing->translate_coordinates(*lede, 0, 0, x, y));
  EXPECT_GT(y, 0);
}

TEST_F(CadixViewFrameTest, OnlyAFillingFrameCarriesTheContentReserve) {
  // The reserve is asked of the body, not of the frame, so it has to be found from a widget
  // inside.
  EXPECT_EQ(CadixContentReserve::of(*test::findWidgetByName(shown(800, true), "frame_body")), 96);
}

TEST_F(CadixViewFrameTest, AScrollingFrameCarriesNoReserve) {
  EXPECT_EQ(CadixContentReserve::of(*test::findWidgetByName(shown(800, false), "frame_body")), 0);
}

}  // namespace
}  // namespace cadix::cadix_view_frame_test
