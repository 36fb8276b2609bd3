/*
 * Drives a PageNavigatorState through update() and pickPage() and checks the page count, document
 * and selected page it then shows. The file cases hand over bytes held in memory, or a download
 * that a Completer answers, and spin the run loop until loading() drops, because a PDF opens later
 * than the update() that asked for it. The pick cases install a virtual clock, so the delay before
 * a pick is delivered is stepped by hand. Both kinds use the same listeners, which count changes
 * and gather delivered pages.
 */
#include "app/services/assessment_files/page_navigator_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/async/clock.h"
#include "platform/pdf/pdf_engine.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::page_navigator_state_test {
namespace {

using namespace std::chrono_literals;

// The bytes are set before the object is handed out, so a PDF built this way opens without any
// download.
std::shared_ptr<S3Object> objectWith(std::string key, std::vector<std::uint8_t> bytes) {
  auto object = std::make_shared<S3Object>(key, "bucket", key);
  object->bytes = std::make_shared<const S3Object::Bytes>(std::move(bytes));
  return object;
}

// An object whose load is under way until `completer` answers it.
std::shared_ptr<S3Object> pendingObject(std::string key,
                                        platform::Completer<std::shared_ptr<const S3Object::Bytes>>& completer) {
  auto object = std::make_shared<S3Object>(key, "bucket", key);
  object->pendingLoad = completer.future();
  return object;
}

std::shared_ptr<AssessmentFile> fileOf(std::string id, std::string name, std::shared_ptr<S3Object> object) {
  return std::make_shared<AssessmentFile>(std::move(object), std::move(id), std::move(name));
}

// Gives a running total, so a test reads it before the action and compares the difference.
std::size_t thumbnailErrorsLogged() {
  return test::matchingLogRecords({"warn", "Error loading PDF for thumbnails: ", {}}).size();
}

class PageNavigatorStateTest : public ::testing::Test {
 protected:
  void SetUp() override { test::startRecordingLogs(); }

  // States made here all feed the same counter and list, so a test with two of them sees their
  // changes summed. The subscriptions are kept in the fixture because a listener hears nothing
  // once its subscription is gone.
  std::unique_ptr<PageNavigatorState> makeState() {
    auto state = std::make_unique<PageNavigatorState>();
    listening_.push_back(state->addListener([this] { ++changes; }));
    listening_.push_back(state->addPickListener([this](int page) { delivered.push_back(page); }));
    return state;
  }

  int changes = 0;
  std::vector<int> delivered;
  // Declared after the counter and the list, so it is destroyed before them and no listener
  // outlives what it writes to.
  std::vector<platform::Subscription> listening_;
};

TEST_F(PageNavigatorStateTest, APdfShowsItsOwnPageCountAndSharesOneDocumentWithAnotherHolderOfTheFile) {
  auto file = fileOf("f-pdf", "plans.pdf", objectWith("plans.pdf", test::makePdf(6)));
  // The engine's count carries on from earlier opens, so only its growth from here is checked.
  const std::size_t opened = platform::PdfEngine::instance().openedCount();
  auto state = makeState();
  state->update(file, 0, 2);
  // Loading is on straight after update() even with the bytes at hand, because the document is
  // opened asynchronously.
  EXPECT_TRUE(state->loading());
  ASSERT_TRUE(test::runLoopUntil([&] { return !state->loading(); }));
  // The host passed 2 and the PDF has 6 pages: once the document is open, its own count wins.
  EXPECT_EQ(state->pageCount(), 6);
  EXPECT_EQ(state->loadedFileId(), "f-pdf");
  ASSERT_NE(state->document(), nullptr);

  auto second = makeState();
  second->update(file, 0, 2);
  ASSERT_TRUE(test::runLoopUntil([&] { return !second->loading(); }));
  // Pointer equality shows that both states hold one document, and the engine's count rises by one
  // for the two of them together.
  EXPECT_EQ(second->document(), state->document());
  EXPECT_EQ(platform::PdfEngine::instance().openedCount(), opened + 1);

  // The same file again, and another preview while the document is held, neither fetch nor open anything.
  state->update(file, 0, 2);
  // The copy is a new AssessmentFile at another address with a different preview, so the state
  // cannot go by the pointer alone when it decides whether to load again. The preview has neither
  // bytes nor a pending load.
  auto withPreview = std::make_shared<AssessmentFile>(*file);
  withPreview->previewFile = std::make_shared<S3Object>("p2", "bucket", "p2.pdf");
  state->update(withPreview, 0, 2);
  EXPECT_FALSE(state->loading());
  EXPECT_EQ(platform::PdfEngine::instance().openedCount(), opened + 1);
}

TEST_F(PageNavigatorStateTest, ReturningToTheFileWhoseDocumentIsHeldShowsItsCountWithoutOpeningItAgain) {
  auto pdf = fileOf("f-back", "plans.pdf", objectWith("back.pdf", test::makePdf(6)));
  auto sheets = fileOf("f-sheets", "rates.xlsx", nullptr);
  auto state = makeState();
  // The host's count of 1 differs from the PDF's 6, so a 6 later on can only come from the
  // document.
  state->update(pdf, 0, 1);
  ASSERT_TRUE(test::runLoopUntil([&] { return !state->loading(); }));
  // Read after the first open, so the return to the PDF must leave this number as it is.
  const std::size_t opened = platform::PdfEngine::instance().openedCount();
  // The spreadsheet shows the host's 3 while the PDF's document stays held in the background.
  state->update(sheets, 0, 3);
  EXPECT_EQ(state->pageCount(), 3);
  state->update(pdf, 0, 1);
  // Checked without turning the run loop: the held document gives the 6 pages within update()
  // itself.
  EXPECT_FALSE(state->loading());
  EXPECT_EQ(state->pageCount(), 6);
  EXPECT_EQ(platform::PdfEngine::instance().openedCount(), opened);
}

TEST_F(PageNavigatorStateTest, FilesWithoutRenderablePagesTakeTheHostsCountAndDownloadNothing) {
  struct Case {
    const char* label;
    std::shared_ptr<AssessmentFile> file;
  };
  // These objects have a key but neither bytes nor a pending load, so a download started for one
  // would show as a valid pendingLoad.
  auto object = [](const char* key) { return std::make_shared<S3Object>(key, "bucket", key); };
  const Case cases[] = {
      {"spreadsheet", fileOf("f-x", "rates.xlsx", object("rates.xlsx"))},
      {"cad without a preview", fileOf("f-c", "site.dwg", object("site.dwg"))},
      {"pdf without a stored object", fileOf("f-n", "plans.pdf", nullptr)},
      {"word", fileOf("f-w", "spec.docx", object("spec.docx"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto state = makeState();
    state->update(c.file, 0, 3);
    // No run loop is needed here, as the host's count is taken within update().
    EXPECT_FALSE(state->loading());
    EXPECT_EQ(state->pageCount(), 3);
    EXPECT_EQ(state->document(), nullptr);
    // The PDF row has no stored object, so there is nothing to look at for a download.
    if (c.file->file) {
      EXPECT_FALSE(c.file->file->pendingLoad.valid());
    }
  }
}

TEST_F(PageNavigatorStateTest, ACadDrawingWithAPreviewGetsThePreviewsPages) {
  // The drawing's own object is left without bytes; only the preview below can be opened.
  auto file = fileOf("f-cad", "site.dwg", std::make_shared<S3Object>("site.dwg", "bucket", "site.dwg"));
  file->previewFile = objectWith("site-preview.pdf", test::makePdf(2));
  auto state = makeState();
  // The host says 5 and the preview has 2 pages, so the 2 checked below must come from the
  // preview.
  state->update(file, 0, 5);
  ASSERT_TRUE(test::runLoopUntil([&] { return !state->loading(); }));
  EXPECT_EQ(state->pageCount(), 2);
  // The drawing itself was never asked for, only its preview.
  EXPECT_FALSE(file->file->pendingLoad.valid());
}

TEST_F(PageNavigatorStateTest, APdfTheEngineCannotOpenIsLoggedAndFallsBackToTheHostsCount) {
  // Nine bytes of plain text: the load succeeds and the failure comes from opening them as a PDF.
  auto file = fileOf("f-bad", "broken.pdf", objectWith("broken.pdf", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'd', 'f'}));
  const std::size_t logged = thumbnailErrorsLogged();
  auto state = makeState();
  state->update(file, 0, 4);
  ASSERT_TRUE(test::runLoopUntil([&] { return !state->loading(); }));
  EXPECT_EQ(state->pageCount(), 4);
  EXPECT_EQ(state->document(), nullptr);
  EXPECT_EQ(thumbnailErrorsLogged(), logged + 1);
  // The whole failed load gives one notification. It comes when loading ends, since update() by
  // itself notifies nobody, as the test of a destroyed state shows with its 0 changes.
  EXPECT_EQ(changes, 1);
}

// Guards against a late answer for an earlier file. A's nine-page PDF arrives after B has settled,
// and neither its count nor its document may replace B's.
TEST_F(PageNavigatorStateTest, SwitchingFromAToBWhileADownloadsEndsWithB) {
  struct Case {
    const char* label;
    std::shared_ptr<AssessmentFile> b;
    // The count expected at the end. The host passes 7 for B in both rows, so the PDF row ends
    // with its document's 3 and the spreadsheet row with 7.
    int pageCount;
    bool document;
  };
  const Case cases[] = {
      {"b is a pdf", fileOf("f-b", "b.pdf", objectWith("b.pdf", test::makePdf(3))), 3, true},
      {"b is a spreadsheet", fileOf("f-s", "b.xlsx", std::make_shared<S3Object>("b.xlsx", "bucket", "b.xlsx")), 7,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Completer<std::shared_ptr<const S3Object::Bytes>> aDownload;
    auto a = fileOf("f-a", "a.pdf", pendingObject("a.pdf", aDownload));
    auto state = makeState();
    state->update(a, 0, 1);
    EXPECT_TRUE(state->loading());
    state->update(c.b, 0, 7);
    // A spreadsheet has nothing to load, so loading drops at once although A's download is still
    // open.
    if (!c.document) {
      EXPECT_FALSE(state->loading());
    }
    ASSERT_TRUE(test::runLoopUntil([&] { return !state->loading(); }));
    // Completed only now, so that A's answer is certain to come last. The pending events must then
    // run, or its continuation would not have had a chance to do harm.
    aDownload.complete(std::make_shared<const S3Object::Bytes>(test::makePdf(9)));
    test::runPendingEvents();
    EXPECT_EQ(state->pageCount(), c.pageCount);
    EXPECT_EQ(state->document() != nullptr, c.document);
    if (c.document) {
      EXPECT_EQ(state->document()->pageCount(), 3);
    }
  }
}

TEST_F(PageNavigatorStateTest, AStateDestroyedWhileItsPdfDownloadsChangesAndLogsNothing) {
  platform::Completer<std::shared_ptr<const S3Object::Bytes>> download;
  auto state = makeState();
  state->update(fileOf("f-a", "a.pdf", pendingObject("a.pdf", download)), 0, 1);
  // Counts records of every kind, so any log line at all after this point fails the test.
  const std::size_t logged = AppLoggingService::instance().bufferedRecords().size();
  state.reset();
  // An error is used rather than bytes because a failed load is what a living state would log.
  download.completeError(std::make_exception_ptr(std::runtime_error("network down")));
  test::runPendingEvents();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(AppLoggingService::instance().bufferedRecords().size(), logged);
}

// Adds a hand-driven clock. The file has no stored object, so update() settles at once and the
// pick tests never need the run loop.
class PageNavigatorPickTest : public PageNavigatorStateTest {
 protected:
  platform::VirtualClock clock;
  // Declared after the clock it installs, so it is destroyed first and the clock is not left
  // installed once it is gone.
  platform::ScopedClock installed{clock};
  std::shared_ptr<AssessmentFile> sheets = fileOf("f-x", "rates.xlsx", nullptr);
};

TEST_F(PageNavigatorPickTest, QuickPicksHighlightAtOnceAndDeliverOnlyTheLast) {
  auto state = makeState();
  state->update(sheets, 0, 9);
  // The picks fall at 0, 40 and 80 ms and the loop ends at 120 ms. Each pick restarts the 100 ms
  // wait; without that, page 2 would have been delivered at 100 ms.
  for (int page : {2, 5, 7}) {
    state->pickPage(page);
    EXPECT_EQ(state->effectiveSelectedPage(), page);
    clock.advance(40ms);
  }
  EXPECT_TRUE(delivered.empty());
  // Brings the clock to 180 ms, exactly 100 ms after the pick of page 7.
  clock.advance(60ms);
  EXPECT_EQ(delivered, std::vector<int>{7});
  EXPECT_EQ(state->pendingPage(), std::nullopt);
  // The host has not answered the pick with a new page, so with the pending pick gone the
  // selection falls back to the 0 it last passed.
  EXPECT_EQ(state->effectiveSelectedPage(), 0);
}

TEST_F(PageNavigatorPickTest, ANewPageDropsThePendingHighlightAndANewFileDropsThePickAltogether) {
  auto state = makeState();
  state->update(sheets, 0, 9);
  state->pickPage(4);
  // The host's move to page 2 takes the highlight away from page 4 but does not cancel the
  // delivery, which still comes at 100 ms.
  state->update(sheets, 2, 9);
  EXPECT_EQ(state->effectiveSelectedPage(), 2);
  clock.advance(100ms);
  EXPECT_EQ(delivered, std::vector<int>{4});

  state->pickPage(5);
  // A different file does cancel the pick, since page 5 was meant for the old one. Waiting 200 ms,
  // twice the delay, leaves the list at the single earlier 4.
  state->update(fileOf("f-y", "other.xlsx", nullptr), 0, 3);
  EXPECT_EQ(state->effectiveSelectedPage(), 0);
  clock.advance(200ms);
  EXPECT_EQ(delivered, std::vector<int>{4});
}

TEST_F(PageNavigatorPickTest, APickIsNeverDeliveredAfterTheStateGoesNorTouchedWhenDeliveryDestroysIt) {
  auto state = makeState();
  state->update(sheets, 0, 9);
  state->pickPage(3);
  state.reset();
  clock.advance(200ms);
  EXPECT_TRUE(delivered.empty());

  int changed = 0;
  // Declared before the subscriptions because the pick listener captures it by reference and
  // resets it. makeState() is not used, as its listeners cannot destroy the state.
  std::unique_ptr<PageNavigatorState> host;
  host = std::make_unique<PageNavigatorState>();
  const platform::Subscription changes = host->addListener([&] { ++changed; });
  const platform::Subscription picks = host->addPickListener([&](int page) {
    delivered.push_back(page);
    // The state dies inside its own callback, so it must not touch its members once the listener
    // returns.
    host.reset();
  });
  host->update(sheets, 0, 9);
  host->pickPage(6);
  // This one change comes from pickPage(), which announces the new highlight at once.
  EXPECT_EQ(changed, 1);
  clock.advance(100ms);
  EXPECT_EQ(delivered, std::vector<int>{6});
  EXPECT_EQ(host, nullptr);
  EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace tessarel::page_navigator_state_test
