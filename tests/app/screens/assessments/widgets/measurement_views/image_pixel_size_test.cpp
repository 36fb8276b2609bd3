#include "app/screens/assessments/widgets/measurement_views/image_pixel_size.h"

#include <gtest/gtest.h>

#include "shared/src/files/file_bound_error.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/hostile_files.h"

namespace tessarel {
namespace {

TEST(ImagePixelSizeTest, APhotosSizeComesFromItsHeaderAndAHugeCanvasIsRefused) {
  TESSAREL_REQUIRE_DISPLAY();  // the fixture's PNG is drawn through gtkmm
  const Size2D size = readImagePixelSize(test::pngBytes(120, 80));
  EXPECT_EQ(size.width, 120);
  EXPECT_EQ(size.height, 80);
  // A GIF of 35 bytes and an SVG named as anything, each declaring 30000 × 30000 pixels: 3.6 GB if decoded.
  for (const auto& bytes : {test::hugeGifHeader(), test::hugeSvg()}) {
    try {
      (void)readImagePixelSize(bytes);
      ADD_FAILURE() << "sized";
    } catch (const FileBoundError& error) {
      EXPECT_EQ(std::string(error.what()), "The image is too large: 30000 x 30000 pixels");
    }
  }
  EXPECT_THROW((void)readImagePixelSize({'n', 'o'}), std::runtime_error);
}

}  // namespace
}  // namespace tessarel
