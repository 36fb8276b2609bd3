/*
 * Checks the crop arithmetic as plain functions and then the widget that uses it. Rectangles and
 * pointer positions are fractions of the overlay from 0 to 1, while drags on the widget arrive in
 * pixels and are converted. A press is first resolved to a handle, and the handle then decides how
 * the drag changes the starting rectangle. The widget reports new rectangles to its owner and
 * leaves its own unchanged.
 */
#include "shared/src/widgets/crop_rect_overlay.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::crop_rect_overlay_test {
namespace {

// Sums such as 0.9 + 0.02 are not exact in binary, so the edges are compared with a tiny
// tolerance.
void expectRect(const CropRect& actual, const CropRect& expected) {
  EXPECT_NEAR(actual.left, expected.left, 1e-9);
  EXPECT_NEAR(actual.top, expected.top, 1e-9);
  EXPECT_NEAR(actual.right, expected.right, 1e-9);
  EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9);
}

struct HitCase {
  const char* what;
  double x, y;
  CropRect rect;
  double width, height;
  CropHandle expected;
};

TEST(CropGeometryTest, TheHitTestTriesTheCornersInOrderWithinTwentyFourPixelsOfTheShorterSide) {
  const CropRect middle{0.25, 0.25, 0.75, 0.75};
  // At 400 pixels the reach is 24 / 400 = 0.06, three times the side of this rectangle, so all
  // four corners are in reach at once and only their order decides.
  const CropRect tiny{0.5, 0.5, 0.52, 0.52};
  // In the 4000-pixel rows the reach shrinks to 0.006, which takes the corners out of play and
  // leaves the edge rule alone: the left edge belongs to the rectangle, the right edge does not.
  const std::vector<HitCase> cases = {
      // 24 / 200 = 0.12 along the shorter side of a 400 x 200 overlay.
      {"top-left within tolerance", 0.25 + 0.119, 0.25, middle, 400, 200, CropHandle::topLeft},
      {"just beyond the tolerance moves", 0.25 + 0.121, 0.25 + 0.001, middle, 400, 200, CropHandle::move},
      {"top-right", 0.75, 0.2, middle, 400, 200, CropHandle::topRight},
      {"bottom-left", 0.25, 0.8, middle, 400, 200, CropHandle::bottomLeft},
      {"bottom-right", 0.8, 0.75, middle, 400, 200, CropHandle::bottomRight},
      {"all corners in reach: top-left wins", 0.515, 0.515, tiny, 400, 400, CropHandle::topLeft},
      {"right of top-left, nearer top-right: still top-left", 0.53, 0.5, tiny, 400, 400, CropHandle::topLeft},
      {"inside moves", 0.5, 0.5, middle, 400, 400, CropHandle::move},
      {"outside creates", 0.05, 0.95, middle, 400, 400, CropHandle::create},
      {"left edge is inside", 0.25, 0.5, CropRect{0.25, 0.1, 0.9, 0.9}, 4000, 4000, CropHandle::move},
      {"right edge is outside", 0.9, 0.5, CropRect{0.25, 0.1, 0.9, 0.9}, 4000, 4000, CropHandle::create},
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(CropGeometry::hit(c.x, c.y, c.rect, c.width, c.height), c.expected) << c.what;
  }
}

struct UpdateCase {
  const char* what;
  CropHandle handle;
  CropRect start;
  double fromX, fromY, toX, toY;
  CropRect expected;
};

TEST(CropGeometryTest, DragUpdatesGiveBoundedRectanglesAtLeastTwoHundredthsWideAndHigh) {
  const CropRect middle{0.2, 0.2, 0.6, 0.6};
  // The move goes by +0.6 and -0.4, which would put the left edge at 0.8 and the top at -0.2. They
  // stop at 0.6 and 0, so the size of 0.4 is kept. A corner dragged past its opposite pushes that
  // one along instead of swapping with it: at 0.9 the right edge moves from 0.6 to 0.92, and at
  // 1.0 the corner itself is held at 0.98.
  const std::vector<UpdateCase> cases = {
      {"moving the whole image changes nothing", CropHandle::move, CropRect::whole(), 0.5, 0.5, 0.9, 0.1,
       CropRect::whole()},
      {"a move stops at the edges", CropHandle::move, middle, 0.4, 0.4, 1.0, 0.0, {0.6, 0.0, 1.0, 0.4}},
      {"a new rectangle spans start and pointer", CropHandle::create, middle, 0.7, 0.8, 0.3, 0.1, {0.3, 0.1, 0.7, 0.8}},
      {"top-left dragged past the far corner", CropHandle::topLeft, middle, 0.2, 0.2, 1.0, 1.0, {0.98, 0.98, 1.0, 1.0}},
      {"top-left dragged to (0.9, 0.9)", CropHandle::topLeft, middle, 0.2, 0.2, 0.9, 0.9, {0.9, 0.9, 0.92, 0.92}},
      {"top-right", CropHandle::topRight, middle, 0.6, 0.2, 0.8, 0.1, {0.2, 0.1, 0.8, 0.6}},
      {"bottom-left", CropHandle::bottomLeft, middle, 0.2, 0.6, 0.1, 0.9, {0.1, 0.2, 0.6, 0.9}},
      {"bottom-right", CropHandle::bottomRight, middle, 0.6, 0.6, 0.7, 0.65, {0.2, 0.2, 0.7, 0.65}},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectRect(CropGeometry::update(c.handle, c.start, c.fromX, c.fromY, c.toX, c.toY), c.expected);
  }
  // The top of 1.5 is held at 0.98 to leave room for the least height. The bottom of -1 then
  // becomes 0.98 + 0.02 = 1.
  expectRect(CropGeometry::normalized({-0.5, 1.5, 2.0, -1.0}), {0.0, 0.98, 1.0, 1.0});
}

class CropOverlayTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(CropOverlayTest, DragsReportEachNewRectangleWhileTapsReportNothingAndThePointerIsClampedToTheEdges) {
  std::vector<CropRect> reported;
  CropRectOverlay overlay(Glib::RefPtr<Gdk::Pixbuf>(), {0.2, 0.2, 0.6, 0.6},
                          [&](const CropRect& rect) { reported.push_back(rect); });
  Gtk::Window window;
  // Different sides show whether x is divided by the width and y by the height: 190 / 200 = 0.95,
  // but 10 / 100 = 0.1.
  overlay.set_size_request(200, 100);
  window.add(overlay);
  window.show_all();
  test::pumpEvents();

  overlay.dragBegin(190, 10);  // outside: a new rectangle
  EXPECT_TRUE(reported.empty());
  // The offsets count from the start of the drag, not from the previous update.
  overlay.dragUpdate(-100, 200);  // to (90, 210): y beyond the bottom counts as 1
  ASSERT_EQ(reported.size(), 1U);
  expectRect(reported[0], {0.45, 0.1, 0.95, 1.0});
  EXPECT_EQ(overlay.rect(), (CropRect{0.2, 0.2, 0.6, 0.6})) << "the owner hands the rectangle back";
}

TEST_F(CropOverlayTest, TheScrimDarkensOnlyWhatLiesOutsideTheCrop) {
  // Image and overlay are both 100 pixels wide and high, so a pixel position is also a percentage
  // of the crop's coordinates.
  Glib::RefPtr<Gdk::Pixbuf> white = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 100, 100);
  white->fill(0xFFFFFFFF);
  CropRectOverlay overlay(white, {0.25, 0.25, 0.75, 0.75}, [](const CropRect&) {});
  overlay.set_size_request(100, 100);
  Gtk::Window window;
  window.add(overlay);
  window.show_all();
  test::pumpEvents();
  auto image = test::renderWidget(overlay);
  ASSERT_TRUE(image);
  static_cast<void>(test::saveScreenshot(overlay, "crop_rect_overlay"));
  EXPECT_EQ(test::pixelAt(image, 50, 50), 0xFFFFFFFFU) << "inside the crop";
  const std::uint32_t outside = test::pixelAt(image, 10, 50);
  const int red = static_cast<int>((outside >> 16) & 0xFF);
  // The scrim's alpha 0x8A is 138 of 255, so white drops to about 117.
  EXPECT_NEAR(red, 255 - 0x8A, 3) << "white under black at 54 %";
  // One point lies beside the crop and the other diagonally below it. Equal colours show that the
  // scrim is not laid twice over the corner areas.
  EXPECT_EQ(test::pixelAt(image, 10, 90), outside);
}

}  // namespace
}  // namespace tessarel::crop_rect_overlay_test
