#include "shared/src/widgets/decorated_box.h"

#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class DecoratedBoxTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

// A white box of 120 x 80 with 16 px corners holding one child that paints red all over, `inset` px from each edge.
struct Painted {
  Gtk::Window window;
  DecoratedBox box{BoxDecoration{.color = Color{kWhite}, .radius = BorderRadius::circular(16)}};
  Gtk::DrawingArea child;

  explicit Painted(int inset, Color wash = kTransparent) {
    child.set_margin_start(inset);
    child.set_margin_end(inset);
    child.set_margin_top(inset);
    child.set_margin_bottom(inset);
    child.set_vexpand(true);
    child.signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source_rgb(1, 0, 0);
      cr->paint();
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

}  // namespace
}  // namespace tessarel
