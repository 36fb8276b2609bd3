/*
 * Loads the bytes of a previewed file and checks the text, the error and the change callbacks that
 * a pane would use. The bytes are either held by the stored object already or come from a pending
 * download that the test completes by hand. Results arrive through the run loop, so the tests wait
 * for `loading` to end before they look.
 */
#include "hub/providers/preview_bytes_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hub/models/file_preview_item.h"
#include "shared/src/models/s3_object.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::preview_bytes_loader_test {
namespace {

using Bytes = PreviewBytesLoader::Bytes;

// The bytes are set on the stored object beforehand, so no download is needed.
FilePreviewItem heldItem(const std::string& text) {
  FilePreviewItem item{.fileId = "f1", .name = "notes.md"};
  item.s3Object = std::make_shared<tessarel::S3Object>("s1", "bucket", "uploads/notes.md");
  item.s3Object->bytes = std::make_shared<const Bytes>(text.begin(), text.end());
  return item;
}

TEST(PreviewBytesLoaderTest, TextIsReadAsUtf8WithMalformedBytesReplaced) {
  int changes = 0;
  PreviewBytesLoader loader(PreviewPane::markdown, [&changes] { ++changes; });
  loader.load(heldItem("# Caf\xC3\xA9 \xFF end"));
  ASSERT_TRUE(tessarel::test::runLoopUntil([&loader] { return !loader.loading(); }));
  // The valid pair C3 A9 stays, while the lone FF, which cannot occur in UTF-8, becomes the
  // replacement character U+FFFD (EF BF BD).
  EXPECT_EQ(loader.text(), "# Caf\xC3\xA9 \xEF\xBF\xBD end");
  EXPECT_FALSE(loader.error());
  EXPECT_GE(changes, 2);
}

TEST(PreviewBytesLoaderTest, WithoutAStoredObjectThePaneSaysSoEveryTime) {
  PreviewBytesLoader loader(PreviewPane::document, {});
  const FilePreviewItem item{.fileId = "f1", .name = "spec.docx"};
  loader.load(item);
  // With nothing to fetch the load ends within the call, so no run of the loop is needed.
  EXPECT_FALSE(loader.loading());
  EXPECT_EQ(loader.error(), "No document file attached");
  // A repeated load of the same item must not clear the message or start loading.
  loader.load(item);
  EXPECT_EQ(loader.error(), "No document file attached");
}

TEST(PreviewBytesLoaderTest, AFailedDownloadShowsThePanesText) {
  PreviewBytesLoader loader(PreviewPane::html, {});
  FilePreviewItem item{.fileId = "f1", .name = "mail.html"};
  item.s3Object = std::make_shared<tessarel::S3Object>("s1", "bucket", "uploads/mail.html");
  tessarel::platform::Completer<std::shared_ptr<const Bytes>> download;
  // The loader joins this download, already under way, and the test decides when and how it ends.
  item.s3Object->pendingLoad = download.future();
  loader.load(item);
  EXPECT_TRUE(loader.loading());
  download.completeError(std::make_exception_ptr(std::runtime_error("gone")));
  ASSERT_TRUE(tessarel::test::runLoopUntil([&loader] { return !loader.loading(); }));
  // The pane's own text followed by the message of the exception.
  EXPECT_EQ(loader.error(), "Failed to load file: gone");
}

TEST(PreviewBytesLoaderTest, ALoadThatEndsAfterTheLoaderWentChangesNothing) {
  tessarel::platform::Completer<std::shared_ptr<const Bytes>> download;
  int changes = 0;
  {
    // The inner scope destroys the loader while its download is still pending.
    PreviewBytesLoader loader(PreviewPane::pdf, [&changes] { ++changes; });
    FilePreviewItem item{.fileId = "f1", .name = "plan.pdf"};
    item.s3Object = std::make_shared<tessarel::S3Object>("s1", "bucket", "uploads/plan.pdf");
    item.s3Object->pendingLoad = download.future();
    loader.load(item);
  }
  // Counted after the loader has gone, as starting the load may itself report changes.
  const int before = changes;
  download.complete(std::make_shared<const Bytes>(3, 1));
  // Gives a late callback the chance to run; without it the check would pass before anything could
  // have arrived.
  tessarel::test::pumpEvents();
  EXPECT_EQ(changes, before);
}

}  // namespace
}  // namespace cadix::preview_bytes_loader_test
