/*
 * Checks the arithmetic of the map's view without a window: how large the viewport is, how a
 * canvas is first fitted into it, and how zooming and panning change the transform. A transform
 * takes a canvas point p to p * scale + offset, and the zoom test relies on that formula.
 */
#include "app/widgets/mindmap/mindmap_viewport.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessarel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(MindmapViewportTest, WithoutAHeightTheViewIsAsTallAsTheMapAtItsWidth) {
  // The arguments after the map's size are the width on offer, the height on offer and the height
  // asked for; an empty one means no bound or no wish. The scale from the width is capped at 1:
  // 400 / 800 halves the height to 200, while 1600 / 800 leaves it at 400.
  EXPECT_EQ(mindmapViewportSize({800, 400}, 400, std::nullopt, std::nullopt), (MindmapSize{400, 200}))
      << "half the width gives half the height";
  EXPECT_EQ(mindmapViewportSize({800, 400}, 1600, std::nullopt, std::nullopt), (MindmapSize{1600, 400}))
      << "never taller than the map";
  EXPECT_EQ(mindmapViewportSize({800, 400}, std::nullopt, std::nullopt, std::nullopt), (MindmapSize{800, 400}))
      << "an unbounded width takes the map's";
}

TEST(MindmapViewportTest, AFiniteHeightIsTheHeight) {
  // The 900 on offer plays no part once a finite height is asked for.
  EXPECT_EQ(mindmapViewportSize({800, 400}, 500, 900, 250.0), (MindmapSize{500, 250}));
}

TEST(MindmapViewportTest, AnInfiniteHeightFillsTheHeightGivenOr340) {
  EXPECT_EQ(mindmapViewportSize({800, 400}, 500, 700, kInfinity), (MindmapSize{500, 700}));
  EXPECT_EQ(mindmapViewportSize({800, 400}, 500, std::nullopt, kInfinity), (MindmapSize{500, 340}));
}

struct FitCase {
  const char* name;
  MindmapSize canvas;
  MindmapSize viewport;
  MindmapTransform fitted;
};

TEST(MindmapViewportTest, FittingScalesWithinItsBoundsAndCentres) {
  // In the third case 300 / 1200 = 0.25 is raised to 0.3. The map is then 90 wide, which leaves
  // (600 - 90) / 2 = 255 on the left, and 360 high, which is more than 300, so the top offset
  // stays 0 instead of going negative.
  for (const FitCase& c : {
           FitCase{"smaller than the viewport: scale 1, centred", {200, 100}, {600, 300}, {1, 200, 100}},
           FitCase{"wider: scaled to the width, centred in height", {1200, 300}, {600, 300}, {0.5, 0, 75}},
           FitCase{"taller: at most down to 0.3, centred in width", {300, 1200}, {600, 300}, {0.3, 255, 0}},
           FitCase{"very large: never below 0.3, at the top left", {10000, 8000}, {600, 300}, {0.3, 0, 0}},
       }) {
    EXPECT_EQ(fitMindmapToViewport(c.canvas, c.viewport), c.fitted) << c.name;
  }
}

TEST(MindmapViewportTest, ZoomStaysWithinItsLimitsAboutThePointer) {
  MindmapTransform t{1, 10, 20};
  // The factor multiplies the current scale. To hold the point still the offsets become 110 - 100
  // * 2 = -90 and 120 - 100 * 2 = -80.
  t.zoomAbout(110, 120, 2);
  // The canvas point (100, 100) was under (110, 120) and still is.
  EXPECT_DOUBLE_EQ(t.scale, 2);
  EXPECT_DOUBLE_EQ(100 * t.scale + t.dx, 110);
  EXPECT_DOUBLE_EQ(100 * t.scale + t.dy, 120);
  // The limits apply to the resulting scale and not to the factor: 2 * 100 is cut to 3, and then 3
  // * 0.001 is raised to 0.3.
  t.zoomAbout(0, 0, 100);
  EXPECT_DOUBLE_EQ(t.scale, 3);
  t.zoomAbout(0, 0, 0.001);
  EXPECT_DOUBLE_EQ(t.scale, 0.3);
  const MindmapTransform before = t;
  t.panBy(-5000, 7000);
  EXPECT_DOUBLE_EQ(t.dx, before.dx - 5000) << "panning has no bounds";
  EXPECT_DOUBLE_EQ(t.dy, before.dy + 7000);
  EXPECT_DOUBLE_EQ(t.scale, before.scale);
}

}  // namespace
}  // namespace tessarel
