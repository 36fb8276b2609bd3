/*
 * Tests the viewer that opens a markdown file for editing, covering successful loads, failed loads
 * and destruction during a load. Each test builds a FileViewerItem, puts the viewer in the
 * fixture's window and runs the main loop until loading ends. It then reads the controller's
 * markdown or finds widgets by name. Bytes already on the S3Object give a ready file, while a
 * pendingLoad future lets a test decide when the download finishes.
 */
#include "app/screens/assessments/tender/widgets/viewers/editable_markdown_file_viewer.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/markdown_document/editor_state.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"

namespace tessarel::editable_markdown_file_viewer_test {
namespace {

using Bytes = FileViewerItem::Bytes;

FileViewerItem markdownItem(const std::string& id, const std::string& text) {
  FileViewerItem item;
  item.id = id;
  item.name = "Scope notes.md";
  item.s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", id + ".md");
  item.s3Object->bytes = std::make_shared<const Bytes>(text.begin(), text.end());
  return item;
}

class EditableMarkdownFileViewerTest : public test::ViewerWindowTest {
 protected:
  void waitLoaded(EditableMarkdownFileViewer& viewer) {
    ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
    settle();
  }
};

TEST_F(EditableMarkdownFileViewerTest, TheFileOpensInTheEditorOnlyInEditableModeAndABlankOneIsOneEmptyParagraph) {
  FileViewer preview(FileViewer::Options{.item = markdownItem("m-1", "# Notes\n")});
  EXPECT_EQ(preview.choice(), FileViewerChoice::markdownFileViewer);
  FileViewer editable(
      FileViewer::Options{.item = markdownItem("m-1", "# Notes\n"), .markdownMode = FileViewerMarkdownMode::editable});
  EXPECT_EQ(editable.choice(), FileViewerChoice::editableMarkdownFileViewer);

  // Spaces, tabs and newlines count as blank: the markdown comes out as an empty string, yet the
  // editor still holds one paragraph block to type in.
  EditableMarkdownFileViewer viewer(markdownItem("m-2", " \n\t\n"));
  show(viewer);
  waitLoaded(viewer);
  ASSERT_NE(viewer.controller(), nullptr);
  EXPECT_EQ(viewer.controller()->markdown(), "");
  const auto& blocks = viewer.controller()->editorState().blocks();
  ASSERT_EQ(blocks.size(), 1U);
  EXPECT_EQ(blocks.front().type, BlockType::paragraph);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "MD");
  (void)test::saveScreenshot(window_, "editable_markdown_file_viewer_1280.png");
}

TEST_F(EditableMarkdownFileViewerTest, FailuresSayWhy) {
  // The letters c, a and f take offsets 0 to 2, so the lone 0xE9, which no continuation byte
  // follows, is reported at byte 3.
  EditableMarkdownFileViewer viewer(markdownItem("m-3", "caf\xE9"));
  show(viewer);
  waitLoaded(viewer);
  EXPECT_EQ(textOf("editable_markdown_file_viewer_error"), "Failed to load markdown: Invalid UTF-8 at byte 3");
  FileViewerItem none;
  none.id = "m-4";
  // An item without an S3Object has nothing to load, so the message is expected straight after
  // update, with no wait.
  viewer.update(none);
  EXPECT_EQ(textOf("editable_markdown_file_viewer_error"), "File not available");
  viewer.update(markdownItem("m-5", "Strip out the **kitchen**."));
  waitLoaded(viewer);
  ASSERT_NE(viewer.controller(), nullptr);
  EXPECT_EQ(viewer.controller()->markdown(), "Strip out the **kitchen**.");
}

TEST_F(EditableMarkdownFileViewerTest, AViewerDestroyedMidLoadOpensNothingLater) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  FileViewerItem item = markdownItem("m-6", "");
  // The bytes must be cleared, because markdownItem always sets them, so that the item depends on
  // the pending download.
  item.s3Object->bytes = nullptr;
  item.s3Object->pendingLoad = download.future();
  {
    EditableMarkdownFileViewer viewer(item);
    show(viewer);
    overlay_.remove();
  }
  const std::string late = "late";
  download.complete(std::make_shared<const Bytes>(late.begin(), late.end()));
  // The predicate is never true, so this simply runs the loop for 50 ms and gives a late callback
  // its chance to act.
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(find("editable_markdown_file_viewer"), nullptr);
}

}  // namespace
}  // namespace tessarel::editable_markdown_file_viewer_test
