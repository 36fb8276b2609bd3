/*
 * Renders PDF pages to PNG through the page service and checks the pixel size of the images, or
 * the log record when there is none. The PDFs are generated in memory and put into stored objects
 * that already hold their bytes, and the resulting PNG is decoded again with cairo to read its
 * size. Failures come back as an empty optional, so the log is what tells them apart.
 */
#include "app/services/pdf_page_service.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "shared/src/models/s3_object.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

// A stored object whose bytes are in memory already, as after an earlier load.
std::shared_ptr<S3Object> heldObject(std::vector<std::uint8_t> bytes) {
  auto object = std::make_shared<S3Object>("S3-1", "bucket", "files/plan.pdf");
  object->bytes = std::make_shared<const S3Object::Bytes>(std::move(bytes));
  return object;
}

struct PngSize {
  int width = 0;
  int height = 0;
};

// Cairo pulls the bytes through a callback, and the reader keeps the position between calls. If
// decoding fails, cairo returns an error surface whose width and height are 0, so a bad PNG fails
// the size checks.
PngSize pngSize(const std::vector<std::uint8_t>& png) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
  } reader{&png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // Cairo asks for exact lengths, so a request past the end is an error and not a short
        // read.
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(r->bytes->data() + r->at, length, data);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  PngSize size{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  cairo_surface_destroy(surface);
  return size;
}

TEST(PdfPageService, RendersTheFirstPageOfAnA4PdfAt48DpiToAPng) {
  PdfPageService service;
  std::optional<PdfPageRenderResult> result = runUntilComplete(service.renderPage(heldObject(test::makePdf(2))));
  ASSERT_TRUE(result);
  const PngSize size = pngSize(result->png);
  // A4 is about 595 by 842 points; times 48/72 that is roughly 396.8 by 561.3 pixels, rounded to
  // the nearest whole pixel.
  EXPECT_EQ(size.width, 397);
  EXPECT_EQ(size.height, 561);

  std::optional<std::vector<std::uint8_t>> png =
      runUntilComplete(service.renderPageToImage(heldObject(test::makePdf(1))));
  ASSERT_TRUE(png);
  EXPECT_EQ(pngSize(*png).width, 397);
}

TEST(PdfPageService, APageThatClaimsAHugeBoxIsFittedIntoTheThumbnailBox) {
  PdfPageService service;
  const std::vector<test::PdfFixturePage> pages = {{.width = 30000, .height = 15000}};
  std::optional<PdfPageRenderResult> result = runUntilComplete(service.renderPage(heldObject(test::makePdf(pages))));
  ASSERT_TRUE(result);
  const PngSize size = pngSize(result->png);
  // At 48 dpi the page would be 20000 by 10000 pixels. The longer side is brought down to 1024 and
  // the 2:1 ratio gives 512 for the other.
  EXPECT_EQ(size.width, 1024);
  EXPECT_EQ(size.height, 512);
}

TEST(PdfPageService, APdfWithoutPagesLogsTheInvalidPageAndGivesNone) {
  test::startRecordingLogs();
  PdfPageService service;
  EXPECT_FALSE(runUntilComplete(service.renderPage(heldObject(test::makePdfWithoutPages()))));
  EXPECT_EQ(test::logRecords("Invalid page number 1 for PDF with 0 pages").size(), 1u);
  // Called after the log count, so a record written by this second render does not disturb the
  // expected one.
  EXPECT_FALSE(runUntilComplete(service.renderPageToImage(heldObject(test::makePdfWithoutPages()))));
}

TEST(PdfPageService, BytesThatAreNoPdfLogTheRenderingErrorWithItsPropertiesAndGiveNone) {
  test::startRecordingLogs();
  PdfPageService service;
  EXPECT_FALSE(runUntilComplete(service.renderPage(heldObject({'n', 'o', 't', ' ', 'a', ' ', 'p', 'd', 'f'}))));
  const std::vector<Json> records = test::matchingLogRecords({"error", "Error rendering PDF page 1: ", {}});
  ASSERT_EQ(records.size(), 1u);
  // The message must be longer than its prefix, so some error text has to follow it without the
  // test fixing the wording.
  EXPECT_GT(records[0]["message"].get<std::string>().size(), std::string("Error rendering PDF page 1: ").size());
  EXPECT_EQ(records[0]["pdfFileId"], "S3-1");
  // Page number and dpi are logged as strings, and pdfFileId is the id of the stored object from
  // heldObject.
  EXPECT_EQ(records[0]["pageNumber"], "1");
  EXPECT_EQ(records[0]["dpi"], "48");
  EXPECT_TRUE(records[0].contains("stackTrace"));
}

}  // namespace
}  // namespace tessarel
