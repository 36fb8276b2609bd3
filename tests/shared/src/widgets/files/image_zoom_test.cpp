/*
 * Steps an ImageZoom up from 100% to 400%, then resets it and steps it down to 50%, where a
 * further step out changes nothing.
 */
#include "shared/src/widgets/files/image_zoom.h"

#include <gtest/gtest.h>

namespace tessarel::image_zoom_test {
namespace {

TEST(ImageZoomTest, ZoomInStopsAt400PercentAndZoomOutAt50) {
  ImageZoom zoom;
  EXPECT_EQ(zoom.percentText(), "100%");
  zoom.zoomIn();
  EXPECT_EQ(zoom.percentText(), "125%");
  // Eleven more steps make twelve in total: at 25 points a step, 100 + 12 × 25 = 400.
  for (int i = 0; i < 11; ++i) zoom.zoomIn();
  EXPECT_EQ(zoom.percentText(), "400%");
  EXPECT_EQ(zoom.factor, 4.0);
  zoom.reset();
  zoom.zoomOut();
  zoom.zoomOut();
  EXPECT_EQ(zoom.percentText(), "50%");
  zoom.zoomOut();
  EXPECT_EQ(zoom.percentText(), "50%");
}

}  // namespace
}  // namespace tessarel::image_zoom_test
