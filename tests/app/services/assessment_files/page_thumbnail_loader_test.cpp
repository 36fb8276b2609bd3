/*
 * Renders page thumbnails through a PageThumbnailLoader and checks which pages arrive and at what
 * size. Tiles are queued with show() and withdrawn with hide(), and the delivery callback records
 * each image's size by page while the run loop turns. Counts of running and waiting tiles are read
 * before the loop turns, while no render has been able to report back.
 */
#include "app/services/assessment_files/page_thumbnail_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "tests/shared/src/files/log_records.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::page_thumbnail_loader_test {
namespace {

// The default size is A4 in points, 72 to the inch.
std::shared_ptr<platform::PdfDocument> openPdf(int pages, double width = 595.28, double height = 841.89) {
  return test::runUntilComplete(platform::PdfDocument::open(
      std::make_shared<const platform::PdfDocument::Bytes>(test::makePdf(pages, width, height))));
}

class PageThumbnailLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { test::startRecordingLogs(); }

  std::unique_ptr<PageThumbnailLoader> makeLoader(std::shared_ptr<platform::PdfDocument> document) {
    return std::make_unique<PageThumbnailLoader>(std::move(document), [this](int page, platform::PdfPageImage image) {
      delivered[page] = {image.width, image.height};
    });
  }

  // Keyed by page, so its size counts distinct pages rather than deliveries.
  std::map<int, std::pair<int, int>> delivered;
};

TEST_F(PageThumbnailLoaderTest, ShownTilesRenderAFewAtATimeEachFittedToItsCell) {
  auto loader = makeLoader(openPdf(5));
  for (int page = 0; page < 5; ++page) loader->show(page, 150, 200);
  EXPECT_EQ(loader->runningCount(), PageThumbnailLoader::kDefaultInFlight);
  EXPECT_EQ(loader->waitingCount(), 5 - PageThumbnailLoader::kDefaultInFlight);
  ASSERT_TRUE(test::runLoopUntil([&] { return delivered.size() == 5; }));
  for (const auto& [page, size] : delivered) {
    SCOPED_TRACE(page);
    // The page is scaled to the tighter side of the cell: 200 / 841.89 is about 0.2376, less than
    // 150 / 595.28, about 0.2520. That gives 595.28 × 0.2376, about 141 wide, by 200 high.
    EXPECT_EQ(size, (std::pair{141, 200}));
  }
  EXPECT_EQ(loader->runningCount(), 0u);
}

TEST_F(PageThumbnailLoaderTest, ASmallPageInALargeCellStopsAtThreeHundredDpi) {
  // 72 by 36 points is 1 by 0.5 inch, so 300 dpi gives 300 by 150 pixels. Fitting the cell alone
  // would give 2000 by 1000.
  auto loader = makeLoader(openPdf(1, 72, 36));
  loader->show(0, 2000, 2000);
  ASSERT_TRUE(test::runLoopUntil([&] { return delivered.size() == 1; }));
  EXPECT_EQ(delivered[0], (std::pair{300, 150}));
}

TEST_F(PageThumbnailLoaderTest, TilesThatScrollAwayAreDroppedWaitingOrDiscardedWhenRendered) {
  auto loader = makeLoader(openPdf(6));
  for (int page = 0; page < 6; ++page) loader->show(page, 60, 80);
  loader->hide(0);  // running
  loader->hide(4);  // waiting
  loader->hide(5);
  // Pages 2 and 3 are still waiting.
  EXPECT_EQ(loader->waitingCount(), 2u);
  // Six pages run from 0 to 5, so -1 and 6 lie just outside on either side and are not queued.
  loader->show(-1, 60, 80);
  loader->show(6, 60, 80);
  EXPECT_EQ(loader->waitingCount(), 2u);
  // Waits for the running count too, as the discarded render of page 0 need not be over when the
  // third delivery arrives.
  ASSERT_TRUE(test::runLoopUntil([&] { return delivered.size() == 3 && loader->runningCount() == 0; }));
  test::runPendingEvents();
  EXPECT_EQ(delivered.size(), 3u);
  for (int page : {1, 2, 3}) EXPECT_TRUE(delivered.contains(page)) << page;
}

TEST_F(PageThumbnailLoaderTest, ALoaderDestroyedWhileRenderingDeliversAndLogsNothing) {
  auto document = openPdf(3);
  auto loader = makeLoader(document);
  for (int page = 0; page < 3; ++page) loader->show(page, 150, 200);
  const std::size_t logged = AppLoggingService::instance().bufferedRecords().size();
  loader.reset();
  // The renders queued on the document's lane finish; nothing reaches the gone loader.
  auto probe = test::runUntilComplete(document->renderWhole(0, 10, 10));
  test::runPendingEvents();
  // The probe was queued behind the loader's renders, so its result means that they are over and
  // the checks below do not come too early.
  EXPECT_EQ(probe.width, 10);
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(AppLoggingService::instance().bufferedRecords().size(), logged);
}

}  // namespace
}  // namespace tessarel::page_thumbnail_loader_test
