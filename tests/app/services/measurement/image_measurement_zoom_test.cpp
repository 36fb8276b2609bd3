/*
 * Checks the zoom arithmetic of the measurement view by passing a matrix through a step, a wheel
 * zoom or a pan and reading back its scale or the place of a point. No state is kept between
 * calls: one returned matrix is the input of the next. Points go through toArea and toCanvas,
 * which undo one another, so a wrong translation shows even where the scale is right.
 */
#include "app/services/measurement/image_measurement_zoom.h"

#include <gtest/gtest.h>

namespace tessarel::image_measurement_zoom_test {
namespace {

using Zoom = ImageMeasurementZoom;

Matrix4 scaled(double scale) {
  Matrix4 matrix = kIdentityMatrix4;
  matrix[0] = scale;
  matrix[5] = scale;
  return matrix;
}

TEST(ImageMeasurementLayoutTest, From768OnTheViewIsTheDesktopLayout) {
  EXPECT_EQ(imageMeasurementLayoutFor(768), ImageMeasurementLayout::desktop);
  EXPECT_EQ(imageMeasurementLayoutFor(1280), ImageMeasurementLayout::desktop);
  EXPECT_EQ(imageMeasurementLayoutFor(767.9), ImageMeasurementLayout::mobile);
  EXPECT_EQ(imageMeasurementLayoutFor(0), ImageMeasurementLayout::mobile);
}

// A step multiplies by 1.25 or 0.8, and the limits 5 and 0.5 are compared with the scale before
// it. So 4.5 may overshoot to 5.625 and 0.6 may drop to 0.48.
TEST(ImageMeasurementZoomTest, ToolbarStepsTestTheLimitBeforeTheStep) {
  struct Case {
    const char* name;
    double from;
    bool in;
    double to;
  };
  const Case cases[] = {
      {"in at 1", 1, true, 1.25},       {"in at 4.5", 4.5, true, 5.625}, {"in at 5", 5, true, 5},
      {"in at 6", 6, true, 6},          {"out at 1", 1, false, 0.8},     {"out at 0.5", 0.5, false, 0.5},
      {"out at 0.6", 0.6, false, 0.48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Matrix4 next =
        c.in ? Zoom::zoomIn(scaled(c.from), Size2D{800, 600}) : Zoom::zoomOut(scaled(c.from), Size2D{800, 600});
    EXPECT_NEAR(Zoom::currentScale(next), c.to, 1e-12);
  }
  EXPECT_EQ(Zoom::currentScale(kIdentityMatrix4), 1);
}

TEST(ImageMeasurementZoomTest, AStepKeepsTheAreasCentreAndTheWheelThePointerInPlace) {
  const Matrix4 stepped = Zoom::zoomIn(kIdentityMatrix4, Size2D{800, 600});
  const Point2D centre = Zoom::toArea(stepped, {400, 300});
  EXPECT_NEAR(centre.x, 400, 1e-9);
  EXPECT_NEAR(centre.y, 300, 1e-9);
  const Point2D origin = Zoom::toArea(Zoom::zoomIn(kIdentityMatrix4, std::nullopt), {0, 0});
  EXPECT_NEAR(origin.x, 0, 1e-9);

  // The pan puts canvas point (70, 70) under the pointer at (100, 50); doubling must leave it
  // there.
  const Matrix4 wheel = Zoom::zoomAbout(Zoom::pan(kIdentityMatrix4, 30, -20), {100, 50}, 2);
  EXPECT_NEAR(Zoom::currentScale(wheel), 2, 1e-12);
  const Point2D underPointer = Zoom::toCanvas(Zoom::pan(kIdentityMatrix4, 30, -20), {100, 50});
  const Point2D after = Zoom::toArea(wheel, underPointer);
  EXPECT_NEAR(after.x, 100, 1e-9);
  EXPECT_NEAR(after.y, 50, 1e-9);
  // Unlike a step, zoomAbout clamps its result: 4 × 2 gives 5, not 8.
  EXPECT_NEAR(Zoom::currentScale(Zoom::zoomAbout(scaled(4), {0, 0}, 2)), 5, 1e-12);
  EXPECT_NEAR(Zoom::currentScale(Zoom::zoomAbout(scaled(1), {0, 0}, 0.1)), 0.5, 1e-12);

  const Point2D round = Zoom::toCanvas(wheel, Zoom::toArea(wheel, {12, 34}));
  EXPECT_NEAR(round.x, 12, 1e-9);
  EXPECT_NEAR(round.y, 34, 1e-9);
}

}  // namespace
}  // namespace tessarel::image_measurement_zoom_test
