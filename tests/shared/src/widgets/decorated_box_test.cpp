/*
 * Checks painted pixels in two ways. The widget tests put a real DecoratedBox in a window, render
 * it to an image once it has painted, and compare single pixels with expected colours. The raster
 * test needs no window: it paints one decoration twice on a plain Cairo image, once per
 * DecorationRaster value, and compares the two images byte by byte. Differences are judged in two
 * groups, because pixels near a rounded corner may differ slightly and the rest may not differ at
 * all.
 */
#include "shared/src/widgets/decorated_box.h"

#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::decorated_box_test {
namespace {

// Colours are written as 0xAARRGGBB, the order in which the tests compare what pixelAt returns. An
// expected value of 0 in the cases below means a fully transparent pixel, so nothing was painted
// there.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class DecoratedBoxTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

// A white box of 120 x 80 with 16 px corners holding one child that paints red all over, `inset` px from each edge.
struct Painted {
  // Members are destroyed in reverse order: the child goes first, then the box, then the window
  // that held them.
  Gtk::Window window;
  DecoratedBox box{BoxDecoration{.color = Color{kWhite}, .radius = BorderRadius::circular(16)}};
  Gtk::DrawingArea child;

  // Returns only after the box has been waited for, so a test can render it straight away. The
  // check is an EXPECT because the ASSERT macros return from the function, which a constructor
  // does not allow.
  explicit Painted(int inset, Color wash = kTransparent) {
    child.set_margin_start(inset);
    child.set_margin_end(inset);
    child.set_margin_top(inset);
    child.set_margin_bottom(inset);
    child.set_vexpand(true);
    child.signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source_rgb(1, 0, 0);
      cr->paint();
      // True ends the emission of the draw signal, so no later handler paints over the red.
      return true;
    });
    box.set_size_request(120, 80);
    box.pack_start(child, Gtk::PACK_EXPAND_WIDGET);
    box.setWash(wash);
    window.add(box);
    window.show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(box));
  }
};

struct CornerCase {
  const char* shows;
  int inset;
  // (x, y) and the colour expected there.
  std::vector<std::tuple<int, int, std::uint32_t>> pixels;
};

// With a 16 px radius the top left arc is centred on (16, 16). The middle of pixel (3, 3) is about
// 17.7 px from there, outside the arc by more than a pixel, so it must stay empty even under a
// child inset by 2 px. The middle of (12, 12) is about 5 px away and is painted. With an inset of
// 12 the last red pixel is (107, 67), since 120 - 12 - 1 = 107 and 80 - 12 - 1 = 67.
TEST_F(DecoratedBoxTest, ChildrenPaintOnlyInsideTheRoundedShapeWhetherOrNotTheyReachItsCorners) {
  const std::vector<CornerCase> cases = {
      {"a child flush with the edges is cut at the corners",
       0,
       {{1, 1, 0}, {118, 78, 0}, {60, 1, kRed}, {1, 40, kRed}, {60, 40, kRed}}},
      {"a child just inside the edges still reaches past the corners",
       2,
       {{3, 3, 0}, {116, 76, 0}, {1, 40, kWhite}, {60, 40, kRed}}},
      {"a child clear of the corners paints whole, the corners stay empty",
       12,
       {{1, 1, 0}, {12, 12, kRed}, {107, 67, kRed}, {6, 40, kWhite}, {60, 40, kRed}}},
  };
  for (const CornerCase& c : cases) {
    Painted painted(c.inset);
    const auto image = test::renderWidget(painted.box);
    ASSERT_TRUE(image) << c.shows;
    for (const auto& [x, y, colour] : c.pixels) {
      EXPECT_EQ(test::pixelAt(image, x, y), colour) << c.shows << " at " << x << "," << y;
    }
  }
}

// The wash is black at alpha 0x80, about 0.502, so red falls from 255 to about 127, which is 0x7F;
// the tolerance of 2 allows for rounding. Alpha stays 0xFF because the child below is opaque, and
// green and blue stay exactly 0.
TEST_F(DecoratedBoxTest, AWashCoversTheShapeOverTheChildrenAndNothingOutsideIt) {
  for (const int inset : {0, 12}) {
    Painted painted(inset, Color{0x80000000});
    const auto image = test::renderWidget(painted.box);
    ASSERT_TRUE(image);
    EXPECT_EQ(test::pixelAt(image, 1, 1), 0u) << inset;
    const std::uint32_t centre = test::pixelAt(image, 60, 40);
    EXPECT_EQ(centre >> 24, 0xFFu) << inset;
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 0x7F, 2) << inset;
    EXPECT_EQ(centre & 0xFFFF, 0u) << inset;
  }
}

// Where user space lands on the device: moved by (dx, dy), then scaled.
struct Placement {
  double dx = 0, dy = 0, scale = 1;

  // Translating before scaling leaves the offset unscaled: a user coordinate v lands on v * scale
  // + dx. inCornerSquare repeats this formula, so the two must change together.
  void apply(const Cairo::RefPtr<Cairo::Context>& cr) const {
    cr->translate(dx, dy);
    cr->scale(scale, scale);
  }
};

// A decoration painted over a rectangle, and whether its fill is split on the pixel grid there.
struct RasterCase {
  const char* shows;
  PaintRect rect;
  BoxDecoration decoration;
  // The answer expected from splitsOnPixelGrid. The two images are compared whether it is true or
  // false.
  bool splits;
  Placement placement = {};
};

BoxDecoration card(double radius, Color fill, std::optional<BoxBorder> border = std::nullopt) {
  return BoxDecoration{.color = fill, .border = border, .radius = BorderRadius::circular(radius)};
}

Cairo::RefPtr<Cairo::ImageSurface> paintedOnce(const RasterCase& c, DecorationRaster raster) {
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 200, 140);
  auto cr = Cairo::Context::create(image);
  cr->set_source_rgb(0.88, 0.91, 0.94);  // an opaque ground, so that translucent paint blends as on a page
  cr->paint();
  c.placement.apply(cr);
  paintBoxDecoration(cr, c.rect, c.decoration, raster);
  // Cairo requires a flush before the pixel bytes are read directly, as the comparison does
  // through get_data.
  image->flush();
  return image;
}

// Whether the device pixel (x, y) lies in one of the squares of whole pixels that hold the rect's rounded corners
// (the corner radius rounded up, one pixel more for the border's anti-aliased rim), where the two rasterisations
// may differ by anti-aliasing.
bool inCornerSquare(int x, int y, const RasterCase& c) {
  const Placement& p = c.placement;
  const PaintRect r{c.rect.x * p.scale + p.dx, c.rect.y * p.scale + p.dy, c.rect.width * p.scale,
                    c.rect.height * p.scale};
  // A radius cannot exceed half the shorter side. A radius of 999 on a 120 x 20 pill becomes 10,
  // which gives squares of 11 px that cover the full height at both ends.
  const double limit = std::min(r.width, r.height) / 2;
  BorderRadius radius = c.decoration.radius;
  for (double* corner : {&radius.topLeft, &radius.topRight, &radius.bottomRight, &radius.bottomLeft}) {
    *corner *= p.scale;
  }
  // Tells whether the pixel is in the square at one corner point (cx, cy); `left` and `top` say to
  // which side of that point the square extends. For the 8 px card at (12, 10) the side is 8 + 1 =
  // 9, so the top left square holds x below 21 and y below 19.
  const auto near = [&](double corner, double cx, double cy, bool left, bool top) {
    const double side = std::ceil(std::clamp(corner, 0.0, limit)) + 1;
    const bool inX = left ? x < cx + side : x >= cx - side;
    const bool inY = top ? y < cy + side : y >= cy - side;
    return inX && inY;
  };
  return near(radius.topLeft, r.x, r.y, true, true) || near(radius.topRight, r.x + r.width, r.y, false, true) ||
         near(radius.bottomRight, r.x + r.width, r.y + r.height, false, false) ||
         near(radius.bottomLeft, r.x, r.y + r.height, true, false);
}

// At most this much apart (of 255), per premultiplied channel, at a pixel of a corner square: a corner copied from
// its image is composited once where the whole shape composites fill and border one after the other, each rounded
// to 8 bits. Everywhere else identical.
constexpr int kCornerTolerance = 2;

TEST(DecoratedBoxRasterTest, ASplitDecorationPaintsTheSamePixelsAsItsWholeShape) {
  const Color ink{0xFF1D4E89}, translucent{0x5C2A7F62}, line{0x993D3D3D};
  const std::vector<RasterCase> cases = {
      {"8 px corners, an opaque fill and a 1 px border", {12, 10, 170, 90}, card(8, ink, BoxBorder{line, 1}), true},
      {"12 px corners, a translucent fill and a 2 px border",
       {12, 10, 170, 90},
       card(12, translucent, BoxBorder{line, 2}),
       true},
      {"uneven corners and a 1 px border",
       {12, 10, 170, 90},
       BoxDecoration{.color = translucent, .border = BoxBorder{ink, 1}, .radius = {0, 6, 12, 3}},
       true},
      {"square corners and a 2 px border", {12, 10, 170, 90}, card(0, translucent, BoxBorder{ink, 2}), true},
      {"corners of 7.5 px and a 1 px border", {12, 10, 170, 90}, card(7.5, translucent, BoxBorder{ink, 1}), true},
      {"1 px corners under a 2 px border", {12, 10, 170, 90}, card(1, translucent, BoxBorder{ink, 2}), true},
      {"a pill of even height", {12, 10, 120, 20}, card(999, translucent, BoxBorder{line, 1}), true},
      {"corners limited to half the height", {12, 10, 170, 60}, card(40, ink, BoxBorder{line, 1}), true},
      {"a chip with a half-pixel border", {12, 10, 64, 22}, card(6, translucent, BoxBorder{line, 0.5}), true},
      {"a border of 1.5 px", {12, 10, 170, 90}, card(12, ink, BoxBorder{line, 1.5}), true},
      {"a shadow under the card",
       {20, 20, 150, 80},
       BoxDecoration{.color = ink,
                     .border = BoxBorder{line, 1},
                     .radius = BorderRadius::circular(12),
                     .shadows = {BoxShadow{Color{0x40000000}, 0, 2, 6, 0}}},
       true},
      {"a rect moved by whole pixels", {2, 3, 170, 90}, card(12, translucent, BoxBorder{ink, 1}), true, {8, 7}},
      {"a pill of odd height", {12, 10, 120, 21}, card(999, translucent, BoxBorder{line, 1}), false},
      {"corners too large to keep an image of", {12, 10, 170, 120}, card(50, ink, BoxBorder{line, 1}), false},
      {"a circle",
       {12, 10, 90, 90},
       BoxDecoration{.color = ink, .border = BoxBorder{line, 1}, .circle = true},
       {},
       false},
      {"a rect off the pixel grid", {12.5, 10.25, 160.5, 80.3}, card(12, translucent, BoxBorder{ink, 1}), false},
      {"a rect moved by half a pixel", {12, 10, 170, 90}, card(8, translucent, BoxBorder{ink, 1}), false, {0.5, 0}},
      {"a rect under a scale", {6, 5, 85, 45}, card(6, translucent, BoxBorder{ink, 1}), false, {0, 0, 2}},
  };
  for (const RasterCase& c : cases) {
    {
      // Nothing is painted on the probe. It carries the same placement as the real drawing, so the
      // question is asked under the same transformation.
      auto probe = Cairo::Context::create(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1, 1));
      c.placement.apply(probe);
      EXPECT_EQ(splitsOnPixelGrid(probe, c.rect, c.decoration), c.splits) << c.shows;
    }
    const auto split = paintedOnce(c, DecorationRaster::pixelSplit);
    const auto whole = paintedOnce(c, DecorationRaster::wholeShape);
    // The two maxima are kept apart so that a small difference allowed at a corner cannot hide one
    // on a straight edge or in the fill.
    int worstCorner = 0, worstElsewhere = 0;
    for (int y = 0; y < split->get_height(); ++y) {
      const unsigned char* a = split->get_data() + y * split->get_stride();
      const unsigned char* b = whole->get_data() + y * whole->get_stride();
      for (int x = 0; x < split->get_width(); ++x) {
        int apart = 0;
        // All four bytes of the pixel are compared, alpha included, so their order in memory does
        // not matter.
        for (int channel = 0; channel < 4; ++channel)
          apart = std::max(apart, std::abs(a[4 * x + channel] - b[4 * x + channel]));
        // A reference, so the next line raises the maximum of whichever group the pixel belongs
        // to.
        int& worst = inCornerSquare(x, y, c) ? worstCorner : worstElsewhere;
        worst = std::max(worst, apart);
      }
    }
    EXPECT_EQ(worstElsewhere, 0) << c.shows;
    EXPECT_LE(worstCorner, kCornerTolerance) << c.shows;
  }
}

}  // namespace
}  // namespace tessarel::decorated_box_test
