/*
 * Checks the controller that stands between Markdown text and the EditorState being edited. Text
 * is read into blocks on construction and by setMarkdown, and markdown() writes the current blocks
 * back. Replacing the text also clears the selection and the undo history but keeps the same state
 * object, so the tests hold one reference to it across the call.
 */
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"

#include <gtest/gtest.h>

#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "tests/shared/src/widgets/markdown_document/markdown_test_blocks.h"

namespace tessarel {
namespace {

// The reader gives no blocks for blank text, so the controller puts in an empty paragraph. The
// writer skips empty paragraphs, which is why the text still comes back as "".
TEST(MarkdownRichEditorControllerTest, BlankTextGivesOneEmptyParagraphAndNoMarkdown) {
  for (const char* blank : {"", "   ", "\n\t\n"}) {
    MarkdownRichEditorController controller(blank);
    EXPECT_EQ(controller.editorState().blocks(), std::vector<Block>{Block::paragraph()}) << '"' << blank << '"';
    EXPECT_EQ(controller.markdown(), "");
  }
}

TEST(MarkdownRichEditorControllerTest, ReadsItsInitialMarkdownAndWritesItTrimmed) {
  MarkdownRichEditorController controller("\n# Title\n\nSome **bold** text.\n\n- [ ] task\n");
  // Stops the test here if the count is wrong, since the next check indexes into the list.
  ASSERT_EQ(controller.editorState().blocks().size(), 3u);
  EXPECT_EQ(controller.editorState().blocks()[0], test::heading(1, "Title"));
  EXPECT_EQ(controller.markdown(), "# Title\n\nSome **bold** text.\n\n- [ ] task");
}

TEST(MarkdownRichEditorControllerTest, SetMarkdownReplacesTheDocumentAndLeavesNoSelection) {
  MarkdownRichEditorController controller("old text");
  EditorState& state = controller.editorState();
  // A caret at offset 3 of block 0 belongs to the old text and must not survive into the new
  // blocks.
  state.setSelection(Selection::caret({0, 3}));
  platform::Future<void> applied = controller.setMarkdown("* new\n* list");
  // The future is complete on return, so the new blocks can be checked without running an event
  // loop.
  EXPECT_TRUE(applied.isReady());
  EXPECT_EQ(state.blocks(), (std::vector<Block>{test::ofType(BlockType::bulletedList, "new"),
                                                test::ofType(BlockType::bulletedList, "list")}));
  EXPECT_FALSE(state.selection().has_value());
}

// Would give four blocks if setMarkdown added to the document instead of replacing it.
TEST(MarkdownRichEditorControllerTest, TheSameTextTwiceLeavesOneCopy) {
  MarkdownRichEditorController controller;
  (void)controller.setMarkdown("Para one.\n\nPara two.");
  (void)controller.setMarkdown("Para one.\n\nPara two.");
  EXPECT_EQ(controller.editorState().blocks().size(), 2u);
  EXPECT_EQ(controller.markdown(), "Para one.\n\nPara two.");
}

TEST(MarkdownRichEditorControllerTest, UndoDoesNotBringTheReplacedContentBack) {
  MarkdownRichEditorController controller("typed");
  EditorState& state = controller.editorState();
  state.setSelection(Selection::caret({0, 5}));
  insertText(state, " more");
  // Proves there was history to lose; otherwise the check after the replacement would pass without
  // testing anything.
  ASSERT_TRUE(state.canUndo());
  (void)controller.setMarkdown("replaced");
  EXPECT_FALSE(state.canUndo());
  // Undo with an empty history must leave the document as it is.
  state.undo();
  EXPECT_EQ(controller.markdown(), "replaced");
}

TEST(MarkdownRichEditorControllerTest, TextThatReadsAsNothingGivesOneEmptyParagraph) {
  MarkdownRichEditorController controller("x");
  (void)controller.setMarkdown("  ");
  EXPECT_EQ(controller.editorState().blocks(), std::vector<Block>{Block::paragraph()});
  EXPECT_EQ(controller.markdown(), "");
}

// A disposed controller still answers: its text is empty, setMarkdown returns a completed future,
// and a second dispose is harmless.
TEST(MarkdownRichEditorControllerTest, DisposeReleasesTheDocument) {
  MarkdownRichEditorController controller("text");
  controller.dispose();
  EXPECT_TRUE(controller.isDisposed());
  EXPECT_EQ(controller.markdown(), "");
  EXPECT_TRUE(controller.setMarkdown("more").isReady());
  controller.dispose();
}

}  // namespace
}  // namespace tessarel
