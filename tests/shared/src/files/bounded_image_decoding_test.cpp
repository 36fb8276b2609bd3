/*
 * Checks that an image's size is read from its header, that a canvas over the pixel bound is
 * refused by its size, and that an ordinary image still decodes. The huge inputs go through
 * readImageHeaderSize, decodeBoundedImage and refuseImageOverPixelBound in turn, so sizing and
 * both refusals are tested on the same bytes. Text and empty input cover the failures.
 */
#include "shared/src/files/bounded_image_decoding.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/files/exif_metadata_extractor.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/hostile_files.h"
#include "tests/support/run_loop.h"

namespace tessarel::bounded_image_decoding_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes png(int width, int height) { return test::solidPng(width, height); }

struct HugeCase {
  const char* label;
  Bytes bytes;
};

TEST(BoundedImageDecodingTest, AHeaderDeclaringAHugeCanvasIsSizedAndRefusedWithoutDecodingIt) {
  const std::vector<HugeCase> cases = {{"a 35-byte GIF", test::hugeGifHeader()},
                                       {"an SVG, whatever its name says", test::hugeSvg()}};
  for (const HugeCase& c : cases) {
    SCOPED_TRACE(c.label);
    const ImageHeaderSize size = readImageHeaderSize(c.bytes);
    EXPECT_EQ(size.width, 30000);
    EXPECT_EQ(size.height, 30000);
    try {
      // The unref releases the pixbuf should the decode return one; the next line then fails the
      // test.
      g_object_unref(decodeBoundedImage(c.bytes));
      ADD_FAILURE() << "decoded";
    } catch (const FileBoundError& error) {
      EXPECT_EQ(std::string(error.what()), "The image is too large: 30000 x 30000 pixels");
    }
    EXPECT_THROW(refuseImageOverPixelBound(size), FileBoundError);
  }
}

TEST(BoundedImageDecodingTest, AnOrdinaryImageIsSizedAndDecodedAndNoImageFails) {
  const Bytes small = png(64, 48);
  const ImageHeaderSize size = readImageHeaderSize(small);
  EXPECT_EQ(size.width, 64);
  EXPECT_EQ(size.height, 48);
  // 10000 x 10000 is 100 million pixels and still passes, while the 900 million of 30000 x 30000
  // are refused above.
  EXPECT_NO_THROW(refuseImageOverPixelBound({10000, 10000}));
  GdkPixbuf* decoded = decodeBoundedImage(small);
  EXPECT_EQ(gdk_pixbuf_get_width(decoded), 64);
  g_object_unref(decoded);
  const Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_THROW((void)readImageHeaderSize(text), std::runtime_error);
  EXPECT_THROW(g_object_unref(decodeBoundedImage(text)), std::runtime_error);
  EXPECT_THROW((void)readImageHeaderSize({}), std::runtime_error);
}

TEST(BoundedImageDecodingTest, APhotosMetadataOfAHugeCanvasIsDescribedWithoutDecodingIt) {
  const std::string text = test::runUntilComplete(ExifMetadataExtractor::extractImageMetadata(test::hugeSvg()));
  // The extractor turns the refusal into size 0x0 and still completes with a text, so the declared
  // 30000 x 30000 does not show up as the image size.
  EXPECT_NE(text.find("Image size: 0x0"), std::string::npos) << text;
}

}  // namespace
}  // namespace tessarel::bounded_image_decoding_test
