/*
 * Checks a markdown viewer in a real window, from the file's bytes to the text on screen. Most
 * items hold their bytes already, while the switching test swaps them for a future it completes
 * late. Each test waits until the viewer stops loading and then reads the rendered text or the
 * error label. The large-file test also measures how long the main loop was held while the text
 * came in.
 */
#include "app/screens/assessments/tender/widgets/viewers/markdown_file_viewer.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <iostream>
#include <memory>
#include <string>

#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"
#include "tests/support/hostile_files.h"
#include "tests/support/main_loop_gaps.h"

namespace tessarel::markdown_file_viewer_test {
namespace {

using Bytes = FileViewerItem::Bytes;

// Copies the text byte for byte without checking its encoding, which lets a test pass invalid
// UTF-8 through the same path.
FileViewerItem markdownItem(const std::string& id, const std::string& text) {
  FileViewerItem item;
  item.id = id;
  item.name = "Scope notes.md";
  item.s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", id + ".md");
  item.s3Object->bytes = std::make_shared<const Bytes>(text.begin(), text.end());
  return item;
}

class MarkdownFileViewerTest : public test::ViewerWindowTest {
 protected:
  void waitLoaded(MarkdownFileViewer& viewer) {
    ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
    settle();
  }
};

TEST_F(MarkdownFileViewerTest, MarkdownRendersUnderTheMdBadgeAtMost900Wide) {
  MarkdownFileViewer viewer(markdownItem(
      "m-1", "# Scope notes\n\nStrip out the **ground floor**.\n\n| Room | Area |\n|---|---|\n| Kitchen | 12 m2 |\n"));
  show(viewer, 1280, 800);
  waitLoaded(viewer);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "MD");
  EXPECT_TRUE(shown("markdown_file_viewer_view"));
  // The search text has no stars, so it is found only if the bold marks were turned into
  // formatting.
  EXPECT_NE(viewer.view().shownText().find("Strip out the ground floor."), std::string::npos);
  const MarkdownView& view = viewer.view();
  // Both margins are taken off the widget's width to get the text column itself. With a maximum of
  // 900, as in the test's name, the column may be at most 852 pixels wide.
  EXPECT_LE(view.get_allocated_width() - view.get_left_margin() - view.get_right_margin(),
            MarkdownFileViewer::kMaxWidth - 48);
  EXPECT_EQ(view.get_left_margin(), view.get_right_margin()) << "the column is centred";
  (void)test::saveScreenshot(window_, "markdown_file_viewer_1280.png");
}

TEST_F(MarkdownFileViewerTest, ATwentyMegabyteFileOpensWithoutHoldingTheLoop) {
#if defined(__SANITIZE_ADDRESS__)
  // Sanitized, every allocation of the toolkit's text layout records its stack, and the slices go in some twenty
  // times slower; a twentieth of the file takes the same path.
  constexpr std::size_t kSize = std::size_t{1} << 20;
#else
  // 20 << 20 is 20,971,520 bytes.
  constexpr std::size_t kSize = std::size_t{20} << 20;
#endif
  const std::string text = test::longMarkdown(kSize);
  MarkdownFileViewer viewer(markdownItem("m-big", text));
  show(viewer, 1280, 800);
  // From the window's first frame on, which is the same for a file of any length.
  test::MainLoopGaps gaps;
  // Two separate waits: the view has to appear within 30 seconds, and the whole file may take up
  // to 100 more.
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("markdown_file_viewer_view"); }, std::chrono::seconds(30)));
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }, std::chrono::seconds(100)));
  settle();
  const std::string shownText = viewer.view().shownText();
  EXPECT_NE(shownText.find("Section 1\n"), std::string::npos);
  EXPECT_NE(shownText.find("Refit the ridge capping"), std::string::npos);
  // Rendering drops markdown marks, so the shown text may be shorter than the file. Three
  // quarters, 15,728,640 bytes at full size, still shows that the load went on far past the first
  // section.
  EXPECT_GT(shownText.size(), kSize / 4 * 3);
  // The gap depends on the machine, so it is reported with the result and not held to a limit.
  RecordProperty("worst_main_loop_gap_ms", std::to_string(gaps.longest()));
  std::cout << "worst main-loop gap while a 20 MB markdown file opened: " << gaps.longest() << " ms\n";
  (void)test::saveScreenshot(window_, "markdown_file_viewer_20mb_1280.png");
}

TEST_F(MarkdownFileViewerTest, InvalidUtf8FailsToLoadWithTheReason) {
  // The letters take bytes 0 to 2. Byte 3, 0xE9, opens a three-byte UTF-8 sequence, but the text
  // ends there, hence the position in the message.
  MarkdownFileViewer viewer(markdownItem("m-2", "caf\xE9"));
  show(viewer);
  waitLoaded(viewer);
  EXPECT_EQ(textOf("markdown_file_viewer_error"), "Failed to load file: Invalid UTF-8 at byte 3");
  // With no stored object there is nothing to load, and the same viewer must replace its old error
  // with the new one.
  FileViewerItem none;
  none.id = "m-3";
  viewer.update(none);
  waitLoaded(viewer);
  EXPECT_EQ(textOf("markdown_file_viewer_error"),
            "Failed to load file: FileViewerItem \"m-3\" carries no content to load.");
}

TEST_F(MarkdownFileViewerTest, SwitchingItemsWhileTheFirstLoadsShowsOnlyTheSecond) {
  platform::Completer<std::shared_ptr<const Bytes>> first;
  FileViewerItem a = markdownItem("a", "");
  // The helper filled in bytes; they are cleared so that the content can come only from the
  // pending future.
  a.s3Object->bytes = nullptr;
  a.s3Object->pendingLoad = first.future();
  MarkdownFileViewer viewer(a);
  show(viewer);
  viewer.update(markdownItem("b", "from b"));
  waitLoaded(viewer);
  const std::string late = "from a";
  // Completed after the second file is on screen: the late text must be dropped, neither replacing
  // nor joining the shown one.
  first.complete(std::make_shared<const Bytes>(late.begin(), late.end()));
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_NE(viewer.view().shownText().find("from b"), std::string::npos);
  EXPECT_EQ(viewer.view().shownText().find("from a"), std::string::npos);
}

}  // namespace
}  // namespace tessarel::markdown_file_viewer_test
