#include "shared/src/widgets/chrome_gradient_surface.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <optional>

#include "shared/src/widgets/app_chrome_scope.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::chrome_gradient_surface_test {
namespace {

const LinearGradient kDiagonal{{Color{0xFFFF0000}, Color{0xFF0000FF}}, kTopLeft, kBottomRight, std::nullopt};
const LinearGradient kOwn{{Color{0xFF00FF00}, Color{0xFF00FF00}}, kTopCenter, kBottomCenter, std::nullopt};

int channelDistance(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16, 24}) {
    largest =
        std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return largest;
}

// The largest step between neighbouring pixels along a strip from (x0, y0) to (x1, y1), one axis at a time.
int largestStep(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x0, int y0, int x1, int y1) {
  int largest = 0;
  const int dx = x1 > x0 ? 1 : 0, dy = y1 > y0 ? 1 : 0;
  for (int x = x0, y = y0; x < x1 || y < y1; x += dx, y += dy) {
    largest = std::max(largest, channelDistance(test::pixelAt(image, x, y), test::pixelAt(image, x + dx, y + dy)));
  }
  return largest;
}

TEST(ChromeGradientRenderTest, EqualValuesAskForNoRepaint) {
  ChromeGradientRender render;
  EXPECT_TRUE(render.setGradient(kDiagonal));
  EXPECT_TRUE(render.setHeaderHeight(64));
  EXPECT_TRUE(render.setWindowSize(800, 600));
  EXPECT_FALSE(render.setGradient(LinearGradient(kDiagonal)));
  EXPECT_FALSE(render.setHeaderHeight(64.0));
  EXPECT_FALSE(render.setWindowSize(800, 600));
  EXPECT_TRUE(render.setWindowSize(800, 601));
}

struct ChromeGradientSurfaceGtkFirst {
  bool gtkReady = test::ensureGtk();
};

// A window of 600 x 400: a header band of two surfaces side by side, below it a sidebar surface and plain content.
class ChromeWindowTest : public testing::Test, protected ChromeGradientSurfaceGtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    scope_.emplace(kDiagonal, kHeader);
    left_.emplace(kOwn);
    right_.emplace(kOwn);
    sidebar_.emplace(kOwn);
    left_->set_size_request(300, kHeader);
    right_->set_size_request(300, kHeader);
    sidebar_->set_size_request(200, -1);
    header_.pack_start(*left_, Gtk::PACK_SHRINK);
    header_.pack_start(*right_, Gtk::PACK_SHRINK);
    body_.pack_start(*sidebar_, Gtk::PACK_SHRINK);
    body_.pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
    scope_->pack_start(header_, Gtk::PACK_SHRINK);
    scope_->pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
    window_.emplace();
    window_->set_default_size(600, 400);
    window_->add(*scope_);
    window_->show_all();
    test::pumpEvents();
  }

  static constexpr int kHeader = 64;
  std::optional<Gtk::Window> window_;
  std::optional<AppChromeScope> scope_;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box body_{Gtk::ORIENTATION_HORIZONTAL};
  std::optional<ChromeGradientSurface> left_, right_, sidebar_;
  Gtk::Label content_{"content"};
};

TEST_F(ChromeWindowTest, NeighbouringSurfacesJoinIntoOneWindowWideGradient) {
  ASSERT_EQ(window_->get_allocated_width(), 600);
  ASSERT_EQ(left_->get_allocated_width(), 300);
  ASSERT_EQ(left_->get_allocated_height(), kHeader);
  const auto image = test::renderWidget(*window_);
  ASSERT_TRUE(image);
  EXPECT_TRUE(test::saveScreenshot(*window_, "chrome_gradient_surfaces"));

  // Across the two header surfaces, and from the header band into the sidebar: no step larger than the
  // gradient's own change from one pixel to the next.
  EXPECT_LE(largestStep(image, 280, 30, 320, 30), 3);
  EXPECT_LE(largestStep(image, 100, 40, 100, 90), 5);
  // The top-left corner is the gradient's first colour, the header's bottom-right corner its last.
  EXPECT_EQ(test::pixelAt(image, 0, 0), 0xFFFF0000u);
  EXPECT_LE(channelDistance(test::pixelAt(image, 599, kHeader - 1), 0xFF0000FFu), 3);
  // Not one of the surfaces' own (green) gradients.
  EXPECT_EQ((test::pixelAt(image, 450, 30) >> 8) & 0xFF, 0u);
}

TEST_F(ChromeWindowTest, BelowTheBandTheClampedEndColourFadesIntoTheFirstColour) {
  const auto image = test::renderWidget(*window_);
  ASSERT_TRUE(image);
  // The sidebar lies wholly below the band: at its far left the diagonal's clamped colour is still mostly red
  // near the band, and towards the window's bottom the fade to red takes over.
  const std::uint32_t nearBand = test::pixelAt(image, 10, kHeader + 2);
  const std::uint32_t nearBottom = test::pixelAt(image, 10, 398);
  EXPECT_LE(channelDistance(nearBottom, 0xFFFF0000u), 3);
  EXPECT_GT((nearBand >> 16) & 0xFF, (nearBand & 0xFF));

  // At the sidebar's right edge the clamped colour is bluer; its blue fades out towards the bottom.
  EXPECT_GT(test::pixelAt(image, 199, kHeader + 2) & 0xFF, test::pixelAt(image, 199, 398) & 0xFF);
}

TEST_F(ChromeWindowTest, AChangedScopeRepaintsTheSurfaces) {
  scope_->update(LinearGradient{{Color{0xFF00FFFF}, Color{0xFF00FFFF}}, kTopCenter, kBottomCenter, std::nullopt},
                 kHeader);
  test::pumpEvents();
  const auto image = test::renderWidget(*window_);
  ASSERT_TRUE(image);
  EXPECT_EQ(test::pixelAt(image, 450, 30), 0xFF00FFFFu);
}

TEST(ChromeGradientSurfaceTest, OutsideAnyScopeItPaintsItsOwnGradientOverItsOwnBounds) {
  TESSAREL_REQUIRE_DISPLAY();
  Gtk::Window window;
  window.set_default_size(200, 100);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label spacer("above");
  spacer.set_size_request(-1, 50);
  ChromeGradientSurface surface(
      LinearGradient{{Color{0xFFFF0000}, Color{0xFF0000FF}}, kTopCenter, kBottomCenter, std::nullopt});
  surface.set_size_request(200, 50);
  column.pack_start(spacer, Gtk::PACK_SHRINK);
  column.pack_start(surface, Gtk::PACK_SHRINK);
  window.add(column);
  window.show_all();
  test::pumpEvents();
  const auto image = test::renderWidget(surface);
  ASSERT_TRUE(image);
  EXPECT_LE(channelDistance(test::pixelAt(image, 100, 0), 0xFFFF0000u), 6);
  EXPECT_LE(channelDistance(test::pixelAt(image, 100, 49), 0xFF0000FFu), 6);
}

}  // namespace
}  // namespace tessarel::chrome_gradient_surface_test
