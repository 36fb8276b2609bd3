#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/src/widgets/brand_logo_image.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::decode_image_bytes_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t crc32(const Bytes& data, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = from; i < data.size(); ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void putBig(Bytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG whose header declares `width` × `height`, with the start of a data chunk: only the header is read.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes chunk = {'I', 'H', 'D', 'R'};
  putBig(chunk, width);
  putBig(chunk, height);
  chunk.insert(chunk.end(), {8, 2, 0, 0, 0});
  putBig(png, 13);
  png.insert(png.end(), chunk.begin(), chunk.end());
  putBig(png, crc32(chunk, 0));
  // The decoder reports the size when the first data chunk begins.
  // The loader reads 4 KiB before it picks a decoder, so the data chunk is padded past that.
  Bytes data = {'I', 'D', 'A', 'T', 0x78, 0x9C};
  data.resize(6000, 0);
  putBig(png, static_cast<std::uint32_t>(data.size() - 4));
  png.insert(png.end(), data.begin(), data.end());
  putBig(png, crc32(data, 0));
  return png;
}

// gdkmm wraps the decoded images: it needs the toolkit's initialisation, even off the screen.
class DecodeImageBytesTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(DecodeImageBytesTest, AnImageDeclaringMoreThanTheBoundIsRefusedBeforeItsPixels) {
  try {
    (void)decodeImageBytes(pngDeclaring(20000, 20000));
    ADD_FAILURE() << "a 400-megapixel image was decoded";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "The image is too large: 20000 x 20000 pixels");
  }
}

TEST_F(DecodeImageBytesTest, OrdinaryImagesDecodeAndOtherBytesFail) {
  const Bytes png = test::pngBytes(300, 200);
  const Glib::RefPtr<Gdk::Pixbuf> decoded = decodeImageBytes(png);
  EXPECT_EQ(decoded->get_width(), 300);
  EXPECT_EQ(decoded->get_height(), 200);
  EXPECT_THROW((void)decodeImageBytes(Bytes{'n', 'o', 'p', 'e'}), std::runtime_error);
  EXPECT_THROW((void)decodeImageBytes(Bytes{}), std::runtime_error);
}

}  // namespace
}  // namespace tessarel::decode_image_bytes_test
