/*
 * Builds JPEGs and EXIF blocks in memory and checks the description that ExifMetadataExtractor
 * makes of them. cameraPhoto splices a libexif block into a plain JPEG drawn by gdk-pixbuf, and
 * extract runs the whole asynchronous path from bytes to text. The steps that need no picture,
 * such as the type detection, the tag lines and the completeness score, are called directly with
 * small tables of cases.
 */
#include "shared/src/files/exif_metadata_extractor.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/async/clock.h"
#include "tests/shared/src/files/log_records.h"

namespace tessarel::test::exif_metadata_extractor_test {
namespace {

using Bytes = ExifMetadataExtractor::Bytes;

// A JPEG of the given size, noisy so that it does not compress away.
Bytes jpeg(int width, int height, int quality, bool noise) {
  // RGB without alpha at 8 bits takes three bytes a pixel, which is why the inner loop runs to
  // width * 3.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  // Rows may be padded at their end, so a row starts at y * stride and not at y * width * 3.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  // A fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::minstd_rand random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 3; ++x) pixels[y * stride + x] = noise ? guchar(random()) : guchar(x + y);
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  const std::string q = std::to_string(quality);
  // The first nullptr is the error slot; the options follow as pairs of strings ended by the last
  // nullptr, hence the quality as text.
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, "quality", q.c_str(), nullptr);
  Bytes bytes(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

// Copies the value into a new entry and adds it to one directory of the block. The caller's buffer
// may be a local array, as in addRational, so the entry must not keep a pointer to it.
void addEntry(ExifData* data, ExifIfd ifd, ExifTag tag, ExifFormat format, const void* value, unsigned int size,
              unsigned long components) {
  ExifEntry* entry = exif_entry_new();
  entry->tag = tag;
  entry->format = format;
  entry->components = components;
  entry->size = size;
  // The entry frees its data itself when it goes, so the memory has to come from malloc, not from
  // new or the stack.
  entry->data = static_cast<unsigned char*>(std::malloc(size));
  std::memcpy(entry->data, value, size);
  exif_content_add_entry(data->ifd[ifd], entry);
  // The directory took its own reference when the entry was added; this drops only the one from
  // exif_entry_new.
  exif_entry_unref(entry);
}

void addText(ExifData* data, ExifIfd ifd, ExifTag tag, const std::string& text) {
  // An EXIF text counts its closing zero byte, so "Acme" is stored with 5 components and 5 bytes.
  addEntry(data, ifd, tag, EXIF_FORMAT_ASCII, text.c_str(), unsigned(text.size() + 1), text.size() + 1);
}

void addRational(ExifData* data, ExifIfd ifd, ExifTag tag, ExifRational value) {
  unsigned char raw[8];
  // A rational is two 32-bit numbers in the byte order of the block: 8 bytes, but a single
  // component.
  exif_set_rational(raw, exif_data_get_byte_order(data), value);
  addEntry(data, ifd, tag, EXIF_FORMAT_RATIONAL, raw, 8, 1);
}

void addShort(ExifData* data, ExifIfd ifd, ExifTag tag, ExifShort value) {
  unsigned char raw[2];
  exif_set_short(raw, exif_data_get_byte_order(data), value);
  addEntry(data, ifd, tag, EXIF_FORMAT_SHORT, raw, 2, 1);
}

// A small JPEG with a camera's EXIF block: Make, Model, FNumber 14/5, FocalLength 35/1, ColorSpace and a GPS tag.
Bytes cameraPhoto() {
  ExifData* data = exif_data_new();
  exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
  addText(data, EXIF_IFD_0, EXIF_TAG_MAKE, "Acme");
  addText(data, EXIF_IFD_0, EXIF_TAG_MODEL, "Field 7");
  addRational(data, EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, {14, 5});
  addRational(data, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, {35, 1});
  addShort(data, EXIF_IFD_EXIF, EXIF_TAG_COLOR_SPACE, 1);
  // libexif defines the GPS tags as plain constants outside the ExifTag enum, because their
  // numbers overlap with other tags; hence the cast. The directory tells them apart.
  addText(data, EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF), "N");
  unsigned char* block = nullptr;
  unsigned int blockSize = 0;
  exif_data_save_data(data, &block, &blockSize);
  exif_data_unref(data);

  Bytes image = jpeg(64, 48, 90, false);
  // FF D8 starts the JPEG and FF E1 opens the EXIF segment. Its length follows with the high byte
  // first and counts its own two bytes: a block of 300 bytes gives 302, written as 01 2E. The
  // field has 16 bits, so the block must stay within 65533 bytes.
  Bytes photo = {0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t((blockSize + 2) >> 8), std::uint8_t((blockSize + 2) & 0xFF)};
  photo.insert(photo.end(), block, block + blockSize);
  // The first two bytes of the plain JPEG are its own start marker, which the photo already has.
  photo.insert(photo.end(), image.begin() + 2, image.end());
  std::free(block);
  return photo;
}

std::string extract(Bytes bytes) {
  return runUntilComplete(ExifMetadataExtractor::extractImageMetadata(std::move(bytes)), 60s);
}

TEST(ExifMetadataExtractor, ACameraPhotoIsDescribedWithItsSelectedTagsInNameOrder) {
  Bytes photo = cameraPhoto();
  ExifMap exif = runUntilComplete(ExifMetadataExtractor::readExifFromBytesAsync(photo));
  EXPECT_EQ(exif["EXIF FNumber"], "14/5");
  EXPECT_EQ(exif["EXIF FocalLength"], "35/1");
  // The GPS tag is read into the map, yet the text below has no line for it: the choice of tags is
  // made when the text is written.
  EXPECT_TRUE(exif.contains("GPS GPSLatitudeRef"));

  EXPECT_EQ(extract(photo),
            "Filename: uploaded_image.jpg\n"
            "File size: " +
                std::to_string(photo.size()) +
                " bytes\n"
                "MIME type: image/jpeg\n"
                "Image size: 64x48\n"
                "Mode: RGB\n"
                "\n"
                "EXIF data:\n"
                "EXIF ColorSpace: sRGB\n"
                "FNumber: F2.8\n"
                "FocalLength: 35.0 mm\n"
                "Make: Acme\n"
                "Model: Field 7\n");
}

TEST(ExifMetadataExtractor, BytesThatAreNoImageGiveNoSizeAndAnUnknownMode) {
  const std::string text = "just some text, no picture at all";
  EXPECT_EQ(extract(Bytes(text.begin(), text.end())),
            "Filename: uploaded_image.jpg\n"
            "File size: 33 bytes\n"
            "MIME type: image/unknown\n"
            "Image size: 0x0\n"
            "Mode: Unknown\n"
            "\n"
            "EXIF data: Not available\n");
  EXPECT_NE(extract({0xFF, 0xD8}).find("MIME type: image/unknown\n"), std::string::npos);
}

TEST(ExifMetadataExtractor, TheMimeTypeComesFromTheFirstBytes) {
  // The unknown cases other than the last begin with the right bytes but are too short: two bytes
  // for JPEG, seven for PNG, five for GIF. The accepted PNG has zeros after its first four bytes,
  // so the rest of the signature is not compared.
  const std::vector<std::pair<Bytes, std::string>> cases = {{{0xFF, 0xD8, 0, 0}, "image/jpeg"},
                                                            {{0xFF, 0xD8}, "image/unknown"},
                                                            {{0x89, 0x50, 0x4E, 0x47, 0, 0, 0, 0}, "image/png"},
                                                            {{0x89, 0x50, 0x4E, 0x47, 0, 0, 0}, "image/unknown"},
                                                            {{0x47, 0x49, 0x46, 0x38, 0x39, 0x61}, "image/gif"},
                                                            {{0x47, 0x49, 0x46, 0x38, 0x39}, "image/unknown"},
                                                            {{1, 2, 3, 4, 5, 6, 7, 8}, "image/unknown"}};
  for (const auto& [bytes, mime] : cases) EXPECT_EQ(ExifMetadataExtractor::detectMimeType(bytes), mime) << bytes.size();
}

TEST(ExifMetadataExtractor, FractionsAreWrittenWithOneDecimalAndOtherTagsFollowTheTable) {
  // 14/5 is divided to 2.8, and 1/4 = 0.25 is rounded up to 0.3. Values that do not divide, 1/0
  // and 1/2/3, are kept as written. GPS, thumbnail and interoperability tags give no line. The
  // last case shows that lines are sorted by the printed label and not by the key: Orientation
  // loses its "Image" prefix and so comes after Image XResolution.
  const std::vector<std::pair<ExifMap, std::string>> cases = {
      {{{"EXIF FNumber", "14/5"}}, "FNumber: F2.8\n"},
      {{{"EXIF FNumber", "2.8"}}, "FNumber: F2.8\n"},
      {{{"EXIF FNumber", "1/0"}}, "FNumber: F1/0\n"},
      {{{"EXIF FNumber", "1/2/3"}}, "FNumber: F1/2/3\n"},
      {{{"EXIF FocalLength", "35/1"}}, "FocalLength: 35.0 mm\n"},
      {{{"EXIF FocalLength", "1/4"}}, "FocalLength: 0.3 mm\n"},
      {{{"EXIF ExposureTime", "1/60"}}, "ExposureTime: 1/60\n"},
      {{{"GPS GPSLatitude", "[1/1, 2/1, 3/1]"}, {"Thumbnail Make", "x"}, {"Interoperability Index", "R98"}}, ""},
      {{{"Image Orientation", "Top-left"}, {"EXIF ColorSpace", "sRGB"}, {"Image XResolution", "72/1"}},
       "EXIF ColorSpace: sRGB\nImage XResolution: 72/1\nOrientation: Top-left\n"}};
  for (const auto& [exif, lines] : cases) {
    const std::string text = ExifMetadataExtractor::metadataText(exif, 10, 1, 2, "image/jpeg", "RGB");
    // 11 is the length of the heading with its line break, so only the tag lines are compared.
    EXPECT_EQ(text.substr(text.find("EXIF data:\n") + 11), lines) << exif.begin()->first;
  }
}

TEST(ExifMetadataExtractor, CompletenessAndThinnessCountTheKeyTags) {
  // The values are empty throughout this test, because only the presence of a key counts.
  const ExifMap seven = {{"Image Make", ""},        {"Image Model", ""},  {"Image DateTime", ""},
                         {"EXIF ExposureTime", ""}, {"EXIF FNumber", ""}, {"EXIF ISOSpeedRatings", ""},
                         {"EXIF FocalLength", ""}};
  ExifMap many = seven;
  // The fifty extra tags must not move the score, which is the share of the seven key tags
  // present. Below, three of them and a GPS tag give 3/7.
  for (int i = 0; i < 50; ++i) many["EXIF Other" + std::to_string(i)] = "";
  EXPECT_EQ(ExifMetadataExtractor::analyzeExifCompleteness(many), 1.0);
  EXPECT_DOUBLE_EQ(ExifMetadataExtractor::analyzeExifCompleteness(
                       {{"Image Make", ""}, {"EXIF FNumber", ""}, {"EXIF FocalLength", ""}, {"GPS X", ""}}),
                   3.0 / 7.0);
  EXPECT_EQ(ExifMetadataExtractor::analyzeExifCompleteness({}), 0.0);

  // The number of key tags does not decide alone: Make, Model and FNumber are enough, while five
  // key tags without Model still count as thin.
  const std::vector<std::pair<ExifMap, bool>> thin = {
      {{}, true},
      {{{"Image Make", ""}, {"Image Model", ""}}, true},
      {{{"Image Make", ""}, {"Image Model", ""}, {"EXIF FNumber", ""}}, false},
      {{{"Image Make", ""},
        {"EXIF ExposureTime", ""},
        {"EXIF FNumber", ""},
        {"EXIF ISOSpeedRatings", ""},
        {"EXIF FocalLength", ""}},
       true}};
  for (const auto& [exif, expected] : thin)
    EXPECT_EQ(ExifMetadataExtractor::hasMinimalExifData(exif), expected) << exif.size();
}

TEST(ExifMetadataExtractor, LargePhotosAreShrunkToFitTheTargetFrame) {
  struct Case {
    int width;
    int height;
    int expectedWidth;
    int expectedHeight;
  };
  // The results fit a frame of 1280 x 720 with the proportions kept. 6000 x 2000 is limited by its
  // width: 2000 * 1280 / 6000 = 426.7, rounded to 427. 4000 x 3000 is limited by its height: 4000
  // * 720 / 3000 = 960. 1200 x 700 already fits and is not enlarged.
  for (const Case& c : {Case{6000, 2000, 1280, 427}, Case{4000, 3000, 960, 720}, Case{1200, 700, 1200, 700}}) {
    Bytes photo = jpeg(c.width, c.height, 100, true);
    // A 1,200 x 700 photo is not that large as a JPEG; the size limit is what matters, so pad it past 5 MiB.
    if (photo.size() <= ExifMetadataExtractor::kOptimizeAbove) photo.resize(ExifMetadataExtractor::kOptimizeAbove + 1);
    ASSERT_GT(photo.size(), ExifMetadataExtractor::kOptimizeAbove);
    const std::string text = extract(photo);
    EXPECT_NE(
        text.find("Image size: " + std::to_string(c.expectedWidth) + "x" + std::to_string(c.expectedHeight) + "\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("MIME type: image/jpeg\n"), std::string::npos);
  }
}

TEST(ExifMetadataExtractor, NothingWaitsOnTheClockOnTheWayToTheText) {
  // Virtual time that never moves: a fixed pause anywhere would keep these from completing.
  platform::VirtualClock clock;
  clock.setAutoAdvance(false);
  // Declared after the clock, so it is destroyed before the clock it was given.
  platform::ScopedClock scoped(clock);
  Bytes large = cameraPhoto();
  // The added zeros come after the end of the JPEG, so the EXIF block near the start is still
  // whole in a buffer over the size limit.
  large.resize(ExifMetadataExtractor::kOptimizeAbove + 1);
  const ExifMap exif = runUntilComplete(ExifMetadataExtractor::readExifFromBytesAsync(large), 60s);
  EXPECT_EQ(exif.at("Image Make"), "Acme");
  Bytes photo = jpeg(3000, 2000, 100, true);
  if (photo.size() <= ExifMetadataExtractor::kOptimizeAbove) photo.resize(ExifMetadataExtractor::kOptimizeAbove + 1);
  const std::string text = extract(photo);
  // 3000 * 720 / 2000 = 1080, which shows that the shrinking ran to its end under the stopped
  // clock.
  EXPECT_NE(text.find("Image size: 1080x720\n"), std::string::npos) << text;
  EXPECT_NE(extract(cameraPhoto()).find("Make: Acme\n"), std::string::npos);
}

}  // namespace
}  // namespace tessarel::test::exif_metadata_extractor_test
