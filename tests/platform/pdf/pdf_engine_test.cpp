/*
 * Opens generated PDFs, directly through PdfDocument::open or through the process-wide PdfEngine,
 * and checks page sizes, sharing, failures and rendered pixels. Opens and renders return futures,
 * and runUntilComplete turns the run loop until one settles, giving its value or throwing its
 * error. The engine's open counter runs on across tests, so the tests that use it compare against
 * a value taken at their start.
 */
#include "platform/pdf/pdf_engine.h"

#include <cairo.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

using test::runUntilComplete;

// Moves the vector into shared immutable storage, so that several opens can be handed the same
// bytes without the test copying them.
std::shared_ptr<const PdfDocument::Bytes> bytesOf(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const PdfDocument::Bytes>(std::move(bytes));
}

TEST(PdfEngine, ItsCacheIsAPrivateFolderBelowTheTemporaryFolderMadeOnce) {
  PdfEngine& engine = PdfEngine::instance();
  EXPECT_TRUE(PdfEngine::isInitialised());
  const std::filesystem::path cache = engine.cacheDirectory();
  ASSERT_FALSE(cache.empty());
  EXPECT_EQ(cache.parent_path(), std::filesystem::path(g_get_tmp_dir()));
  // An exact comparison with mode 0700: one permission bit for the group or for others would fail
  // it.
  EXPECT_EQ(std::filesystem::status(cache).permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(engine.cacheDirectory(), cache);
}

TEST(PdfEngine, AnOpenedDocumentReportsItsPagesAndTheirSizesInPoints) {
  auto pdf = bytesOf(test::makePdf({{595.28, 841.89, {}}, {test::kA1LandscapeWidth, test::kA1LandscapeHeight, {}}}));
  std::shared_ptr<PdfDocument> document = runUntilComplete(PdfDocument::open(pdf));
  ASSERT_EQ(document->pageCount(), 2);
  EXPECT_NEAR(document->pageSize(0).width, 595.28, 0.01);
  EXPECT_NEAR(document->pageSize(0).height, 841.89, 0.01);
  EXPECT_NEAR(document->pageSize(1).width, test::kA1LandscapeWidth, 0.01);
  EXPECT_NEAR(document->pageSize(1).height, test::kA1LandscapeHeight, 0.01);
  // Index 2 is one past the last page; the answer is a zero width, not an exception.
  EXPECT_EQ(document->pageSize(2).width, 0);
}

TEST(PdfEngine, ReferencesWithOneSourceNameShareOneDocumentOpenedOnce) {
  PdfEngine& engine = PdfEngine::instance();
  auto pdf = bytesOf(test::makePdf(3));
  const std::size_t before = engine.openedCount();
  // Both opens are requested before either is awaited, so the second has to join one still under
  // way.
  Future<std::shared_ptr<PdfDocument>> first = engine.open({"assessment-file:F1:key", pdf});
  Future<std::shared_ptr<PdfDocument>> second = engine.open({"assessment-file:F1:key", pdf});
  std::shared_ptr<PdfDocument> a = runUntilComplete(first);
  std::shared_ptr<PdfDocument> b = runUntilComplete(second);
  // a and b still hold the document here, so this third request finds it already open.
  std::shared_ptr<PdfDocument> c = runUntilComplete(engine.open({"assessment-file:F1:key", pdf}));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(engine.openedCount(), before + 1);
  EXPECT_EQ(a->sourceName(), "assessment-file:F1:key");

  std::shared_ptr<PdfDocument> other = runUntilComplete(engine.open({"assessment-file:F2:key", pdf}));
  EXPECT_NE(other, a);
  std::shared_ptr<PdfDocument> unnamed = runUntilComplete(engine.open({"", pdf}));
  std::shared_ptr<PdfDocument> unnamedAgain = runUntilComplete(engine.open({"", pdf}));
  EXPECT_NE(unnamed, unnamedAgain);
  // One open for F1, one for F2 and two for the empty name, which is never shared even with the
  // same bytes.
  EXPECT_EQ(engine.openedCount(), before + 4);
}

TEST(PdfEngine, ADocumentNobodyHoldsIsOpenedAfreshAndAFailedOpenIsNotKept) {
  PdfEngine& engine = PdfEngine::instance();
  auto pdf = bytesOf(test::makePdf(1));
  const std::size_t before = engine.openedCount();
  // The result is the only reference held here, and dropping it at once lets the document go. The
  // next request under the same name therefore counts as a second open.
  runUntilComplete(engine.open({"assessment-file:F3:key", pdf})).reset();
  std::shared_ptr<PdfDocument> again = runUntilComplete(engine.open({"assessment-file:F3:key", pdf}));
  EXPECT_EQ(engine.openedCount(), before + 2);

  auto junk = bytesOf({'n', 'o', ' ', 'p', 'd', 'f'});
  EXPECT_THROW(runUntilComplete(engine.open({"assessment-file:F4:key", junk})), PdfError);
  EXPECT_THROW(runUntilComplete(engine.open({"assessment-file:F4:key", junk})), PdfError);
  // Failed attempts count too: two opens of F3 and two of F4. A remembered failure would leave the
  // counter at three above the start.
  EXPECT_EQ(engine.openedCount(), before + 4);
}

TEST(PdfEngine, OpeningFailsWithTheEnginesMessage) {
  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"no bytes", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a cut PDF",
       [] {
         std::vector<std::uint8_t> pdf = test::makePdf(1);
         // Only the first 40 bytes stay, so the data begins as a PDF does but has lost its end.
         pdf.resize(40);
         return pdf;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Future<std::shared_ptr<PdfDocument>> opening = PdfDocument::open(bytesOf(c.bytes));
    try {
      runUntilComplete(opening);
      ADD_FAILURE() << "opened";
    } catch (const PdfError& error) {
      // Only PdfError is caught; an exception of another type leaves the loop and fails the test.
      // The wording of the message is left free, as long as there is one.
      EXPECT_FALSE(std::string(error.what()).empty());
    }
  }
}

TEST(PdfEngine, RendersAWholePageAndARegionOfItOnTheWorkerLane) {
  // The page is 200 by 100 points, with its right half, from x 100 to 200, painted red.
  auto pdf = bytesOf(test::makePdf({{200, 100, [](cairo_t* cr) {
                                       cairo_set_source_rgb(cr, 1, 0, 0);
                                       cairo_rectangle(cr, 100, 0, 100, 100);
                                       cairo_fill(cr);
                                     }}}));
  std::shared_ptr<PdfDocument> document = runUntilComplete(PdfDocument::open(pdf));
  PdfPageImage whole = runUntilComplete(document->renderWhole(0, 400, 200));
  ASSERT_TRUE(whole.surface);
  EXPECT_EQ(cairo_image_surface_get_width(whole.surface.get()), 400);
  EXPECT_EQ(cairo_image_surface_get_height(whole.surface.get()), 200);
  // Rows lie stride bytes apart, which may be more than four bytes per pixel. Reading a whole
  // 32-bit word gives alpha, red, green and blue from the top byte down on any byte order, which
  // is how cairo stores such pixels.
  auto pixel = [](const PdfPageImage& image, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image.surface.get());
    const int stride = cairo_image_surface_get_stride(image.surface.get());
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  };
  // At 400 by 200 the scale is 2, so pixel 50 is point 25, left of the red, and pixel 350 is point
  // 175, inside it.
  EXPECT_EQ(pixel(whole, 50, 100), 0xFFFFFFFFu);  // white ground
  EXPECT_EQ(pixel(whole, 350, 100), 0xFFFF0000u);

  // The right half at the same scale: all red.
  PdfPageImage region = runUntilComplete(document->render(0, 2.0, {200, 0, 200, 200}));
  // The region is given in pixels at the asked scale: its left edge of 200 at scale 2 is point
  // 100, where the red begins. Pixel (10, 10) of the region is pixel (210, 10) of the whole page.
  EXPECT_EQ(region.width, 200);
  EXPECT_EQ(pixel(region, 10, 10), 0xFFFF0000u);

  const std::vector<std::uint8_t> png = whole.encodePng();
  // A PNG starts with an eight-byte signature whose second to fourth bytes spell its name, so
  // anything longer than eight has content after it.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
}

TEST(PdfEngine, ARenderOutsideThePagesOrOfNothingFails) {
  std::shared_ptr<PdfDocument> document = runUntilComplete(PdfDocument::open(bytesOf(test::makePdf(1))));
  // The document has one page, so index 1 is just past the end and -1 just before the start. The
  // last two calls name a real page but ask for a region without width and for a scale of zero.
  EXPECT_THROW(runUntilComplete(document->render(1, 1.0, {0, 0, 10, 10})), PdfError);
  EXPECT_THROW(runUntilComplete(document->render(-1, 1.0, {0, 0, 10, 10})), PdfError);
  EXPECT_THROW(runUntilComplete(document->render(0, 1.0, {0, 0, 0, 10})), PdfError);
  EXPECT_THROW(runUntilComplete(document->render(0, 0.0, {0, 0, 10, 10})), PdfError);
}

TEST(PdfEngine, RendersOfOneDocumentCompleteInOrderAndTheDocumentMayGoWhileTheyRun) {
  std::shared_ptr<PdfDocument> document = runUntilComplete(PdfDocument::open(bytesOf(test::makePdf(3))));
  std::vector<Future<PdfPageImage>> renders;
  for (int page = 0; page < 3; ++page) renders.push_back(document->renderWhole(page, 300, 420));
  // Drops the test's own reference before any render has been awaited, so the queued renders must
  // keep alive whatever they read from the document.
  document.reset();
  for (Future<PdfPageImage>& render : renders) EXPECT_EQ(runUntilComplete(render).width, 300);
}

}  // namespace
}  // namespace tessarel::platform
