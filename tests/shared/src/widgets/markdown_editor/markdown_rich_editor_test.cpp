/*
 * Drives a whole editor in a real window through keys, typed text, toolbar presses and clicks,
 * then reads the result back as markdown from the controller. A position is a block index and an
 * offset in that block, counted in shown characters, not in markdown source. Other tests measure
 * the layout in pixels, the effect of the theme and of the width, and what survives a change of
 * height. Each test calls show first, since the editor, its view and its toolbar are reached
 * through what that call sets up.
 */
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"

#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/markdown_editor/markdown_editor_test_window.h"

namespace tessarel {
namespace {

using test::MarkdownEditorWindowTest;

class MarkdownRichEditorTest : public MarkdownEditorWindowTest {};

TEST_F(MarkdownRichEditorTest, TypedTextReachesTheMarkdown) {
  show("");
  type("Hello world");
  EXPECT_EQ(controller_->markdown(), "Hello world");
  key(GDK_KEY_Return);
  type("Second");
  // Return starts a new block, and the markdown puts a blank line between two paragraphs.
  EXPECT_EQ(controller_->markdown(), "Hello world\n\nSecond");
}

TEST_F(MarkdownRichEditorTest, TypedShortcutsMakeBlocks) {
  show("");
  type("# Title");
  key(GDK_KEY_Return);
  type("* one");
  key(GDK_KEY_Return);
  type("two");
  // The first Return adds an empty item and the second, on that empty item, leaves the list.
  // Without the pair the next shortcut would be typed inside the list; the same pattern ends the
  // numbered list and the quote below.
  key(GDK_KEY_Return);
  key(GDK_KEY_Return);
  type("1. first");
  key(GDK_KEY_Return);
  key(GDK_KEY_Return);
  type("> said");
  key(GDK_KEY_Return);
  key(GDK_KEY_Return);
  type("[] task");
  EXPECT_EQ(controller_->markdown(), "# Title\n\n* one\n* two\n\n1. first\n\n> said\n\n- [ ] task");
}

TEST_F(MarkdownRichEditorTest, BackspaceAtABlocksStartUndoesItsType) {
  show("* item\n\nnext");
  select({0, 0}, {0, 0});
  key(GDK_KEY_BackSpace);
  EXPECT_EQ(controller_->markdown(), "item\n\nnext");
  select({1, 0}, {1, 0});
  // The first Backspace only turned the list item into a paragraph. Here the block is already
  // plain, so it joins the one before: "item" and "next" become "itemnext", with the caret between
  // them at offset 4. The next Backspace therefore deletes the "m".
  key(GDK_KEY_BackSpace);
  EXPECT_EQ(controller_->markdown(), "itemnext");
  key(GDK_KEY_BackSpace);
  EXPECT_EQ(controller_->markdown(), "itenext");
}

TEST_F(MarkdownRichEditorTest, ControlKeysToggleMarksAndUndoAndRedo) {
  show("make this bold");
  // "make this " is 10 characters long, so 10 to 14 covers exactly "bold".
  select({0, 10}, {0, 14});
  key(GDK_KEY_b, GDK_CONTROL_MASK);
  EXPECT_EQ(controller_->markdown(), "make this **bold**");
  select({0, 0}, {0, 4});
  key(GDK_KEY_i, GDK_CONTROL_MASK);
  key(GDK_KEY_u, GDK_CONTROL_MASK);
  EXPECT_EQ(controller_->markdown(), "_<u>make</u>_ this **bold**");
  // Each toggle is an undo step of its own. Two undos take off the underline and then the italic,
  // leaving the bold; the two redos below, one by Ctrl+Shift+Z and one by Ctrl+Y, bring them back
  // in order.
  key(GDK_KEY_z, GDK_CONTROL_MASK);
  key(GDK_KEY_z, GDK_CONTROL_MASK);
  EXPECT_EQ(controller_->markdown(), "make this **bold**");
  key(GDK_KEY_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  EXPECT_EQ(controller_->markdown(), "_make_ this **bold**");
  key(GDK_KEY_y, GDK_CONTROL_MASK);
  EXPECT_EQ(controller_->markdown(), "_<u>make</u>_ this **bold**");
}

TEST_F(MarkdownRichEditorTest, ToolbarItemsActOnTheSelection) {
  show("one\n\ntwo\n\nthree");
  // The selection starts and ends in the middle of a block, yet a block command changes every
  // block it touches, whole. Pressing the same item again turns all three back into paragraphs.
  select({0, 1}, {2, 2});
  press("markdown_toolbar_todo");
  EXPECT_EQ(controller_->markdown(), "- [ ] one\n- [ ] two\n- [ ] three");
  EXPECT_TRUE(dynamic_cast<EditorToolbar::ToolBtn&>(item("markdown_toolbar_todo")).active());
  press("markdown_toolbar_todo");
  EXPECT_EQ(controller_->markdown(), "one\n\ntwo\n\nthree");
  select({1, 0}, {1, 3});
  press("markdown_toolbar_heading_2");
  press("markdown_toolbar_bold");
  EXPECT_EQ(controller_->markdown(), "one\n\n## **two**\n\nthree");
  EXPECT_TRUE(dynamic_cast<EditorToolbar::ToolBtn&>(item("markdown_toolbar_heading_2")).active());
  EXPECT_FALSE(dynamic_cast<EditorToolbar::ToolBtn&>(item("markdown_toolbar_heading_1")).active());
  EXPECT_TRUE(editor_->textView().has_focus()) << "the text keeps the focus";
}

TEST_F(MarkdownRichEditorTest, BoldAtTheCaretThenTypingWritesBold) {
  show("plain");
  // With nothing selected, the press changes no text; it sets the style of what is typed next. The
  // typed text starts with a space, which the markdown writes before the opening asterisks, not
  // inside them.
  select({0, 5}, {0, 5});
  press("markdown_toolbar_bold");
  EXPECT_TRUE(dynamic_cast<EditorToolbar::ToolBtn&>(item("markdown_toolbar_bold")).active());
  type(" bold");
  EXPECT_EQ(controller_->markdown(), "plain **bold**");
  EXPECT_TRUE(dynamic_cast<EditorToolbar::ToolBtn&>(item("markdown_toolbar_bold")).active());
}

TEST_F(MarkdownRichEditorTest, ClickingABoxTicksTheTodo) {
  show("- [ ] call the roofer\n- [ ] order flashing");
  clickTodo(1);
  EXPECT_EQ(controller_->markdown(), "- [ ] call the roofer\n- [x] order flashing");
  clickTodo(0);
  EXPECT_EQ(controller_->markdown(), "- [x] call the roofer\n- [x] order flashing");
  // Each tick is one undo step, so this takes back the tick on block 0 and leaves the one on block
  // 1.
  key(GDK_KEY_z, GDK_CONTROL_MASK);
  EXPECT_EQ(controller_->markdown(), "- [ ] call the roofer\n- [x] order flashing");
  // A click beside the box is a click in the text.
  const Gdk::Rectangle box = *text().todoBox(0);
  // 40 pixels past the box's right edge and halfway down it, so the click is on the same line but
  // outside the box.
  click(text(), box.get_x() + box.get_width() + 40, box.get_y() + box.get_height() / 2.0);
  EXPECT_EQ(controller_->markdown(), "- [ ] call the roofer\n- [x] order flashing");
}

TEST_F(MarkdownRichEditorTest, SetMarkdownShowsTheNewDocumentInTheSameView) {
  show("old");
  // The address is kept to show that the document is swapped inside the existing view, not by
  // building a new one.
  MarkdownTextView* view = &text();
  (void)controller_->setMarkdown("# New\n\n---\n\n|a|b|\n|-|-|");
  test::pumpEvents();
  EXPECT_EQ(&text(), view);
  // Each escaped group is U+FFFC in UTF-8, the character that stands for an embedded widget in a
  // text buffer. The divider and the table take one line each.
  EXPECT_EQ(bufferText(), "New\n\xEF\xBF\xBC\n\xEF\xBF\xBC\n");
  EXPECT_NE(test::findWidgetByName(*editor_, "markdown_divider"), nullptr);
  EXPECT_NE(test::findWidgetByName(*editor_, "markdown_table"), nullptr);
  // Undo does not lead back to "old": the replaced document is out of its reach.
  key(GDK_KEY_z, GDK_CONTROL_MASK);
  EXPECT_EQ(controller_->markdown(), "# New\n\n---\n\n|a|b|\n|-|-|");
}

TEST_F(MarkdownRichEditorTest, TheStripStandsFourAboveTheBox) {
  show("text");
  Gtk::Widget& strip = item("markdown_toolbar_strip");
  Gtk::Widget& box = item("markdown_editor_box");
  EXPECT_EQ(strip.get_allocated_height(), 36);
  int x = 0, stripBottom = 0, boxTop = 0;
  // Both edges are converted to the editor's coordinates, since the strip and the box are nested
  // in different parents and their own positions can't be compared.
  strip.translate_coordinates(*editor_, 0, strip.get_allocated_height(), x, stripBottom);
  box.translate_coordinates(*editor_, 0, 0, x, boxTop);
  EXPECT_EQ(boxTop - stripBottom, 4);
  EXPECT_EQ(text().get_left_margin(), 16);
  EXPECT_EQ(text().get_top_margin(), 12);
  EXPECT_TRUE(test::saveScreenshot(*window_, "markdown_editor_light"));
}

TEST_F(MarkdownRichEditorTest, ASampleDocumentInTheDarkTheme) {
  (void)ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, Brightness::dark));
  show(
      "# Site notes\n\nThe **roof** needs _new_ flashing, see [the report](https://x.test).\n\n"
      "* Gutters\n* Downpipes\n\t* East side\n\n1. Measure\n1. Quote\n\n> Client asked for a ~~fast~~ `firm` date.\n\n"
      "- [x] Photos\n- [ ] Scope\n\n---\n\n|Item|Cost|\n|-|-|\n|Flashing|120|");
  const Color surface = ThemeStyleProvider::currentTheme().colorScheme.surface;
  EXPECT_EQ(editor_->look().box.color, surface);
  EXPECT_TRUE(test::saveScreenshot(*window_, "markdown_editor_dark"));
  (void)ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, Brightness::light));
  // The open view takes up the new theme here, without being rebuilt. Its box uses a different
  // colour role in each brightness: surface in the dark, surfaceContainerLowest in the light.
  test::pumpEvents();
  EXPECT_EQ(editor_->look().box.color, ThemeStyleProvider::currentTheme().colorScheme.surfaceContainerLowest);
}

TEST_F(MarkdownRichEditorTest, BelowSixHundredWideThePaddingIsCompact) {
  show("## Compact\n\nA narrow editor at 500 pixels, with a list:\n\n* one\n* two", 500);
  ASSERT_LT(editor_->get_allocated_width(), 600);
  // The result is not checked, because the two expectations below report the actual margins if the
  // wait runs out.
  test::runLoopUntil([this] { return text().get_left_margin() == 10; });
  EXPECT_EQ(text().get_left_margin(), 10);
  EXPECT_EQ(text().get_top_margin(), 8);
  EXPECT_TRUE(test::waitForPaintedFrame(*editor_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "markdown_editor_compact_500"));
}

TEST_F(MarkdownRichEditorTest, AReadOnlyEditorHasNoToolbarAndChangesNothing) {
  show("# Read only\n\n- [ ] a task\n\nSome **text**.", 900, false);
  EXPECT_EQ(editor_->toolbar(), nullptr);
  EXPECT_EQ(test::findWidgetByName(*editor_, "markdown_toolbar"), nullptr);
  type("typed");
  key(GDK_KEY_Return);
  key(GDK_KEY_b, GDK_CONTROL_MASK);
  // Block 1 is the task, so this is a click that would tick it in an editable view.
  clickTodo(1);
  EXPECT_EQ(controller_->markdown(), "# Read only\n\n- [ ] a task\n\nSome **text**.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "markdown_editor_read_only"));
}

TEST_F(MarkdownRichEditorTest, WithAHeightTheBoxIsExactlyThatHigh) {
  show("short", 900, true, 180.0);
  // The given height is that of the box alone; the toolbar's 36 pixels come on top of it.
  EXPECT_EQ(item("markdown_editor_box").get_allocated_height(), 180);
  EXPECT_EQ(item("markdown_toolbar").get_allocated_height(), 36);
}

TEST_F(MarkdownRichEditorTest, WithoutAHeightTheBoxFillsWhatIsLeft) {
  show("short");
  const int page = editor_->get_allocated_height();
  // What is left is the page less 36 for the toolbar and 4 for the gap under it.
  EXPECT_EQ(item("markdown_editor_box").get_allocated_height(), page - 36 - 4);
}

TEST_F(MarkdownRichEditorTest, ANewHeightResizesTheSameBoxKeepingTheFocusAndTheSelection) {
  show("short text", 900, true, 180.0);
  // The selection runs backwards: the first position is the fixed end and the second is the caret.
  // That is why the insert mark is expected at 2 and the selection bound at 6 after each resize,
  // and a mere reselection of the same range would show.
  select({0, 6}, {0, 2});
  const MarkdownTextView* view = &text();
  // Worked out from the parent, because the editor starts with a fixed box of 180 and does not
  // show the filling height yet.
  const int fill = editor_->get_parent()->get_allocated_height() - 36 - 4;
  // The steps go from one fixed height to another, then to none, where the box fills the page, and
  // back to a fixed one. The trace prints -1 for none.
  for (const std::optional<double> height : {std::optional(240.0), std::optional<double>(), std::optional(180.0)}) {
    SCOPED_TRACE(height.value_or(-1));
    editor_->setHeight(height);
    ASSERT_TRUE(test::waitForPaintedFrame(*editor_));
    EXPECT_EQ(item("markdown_editor_box").get_allocated_height(), height ? static_cast<int>(*height) : fill);
    EXPECT_EQ(&text(), view);
    EXPECT_TRUE(text().has_focus());
    EXPECT_EQ(text().get_buffer()->get_insert()->get_iter().get_offset(), 2);
    EXPECT_EQ(text().get_buffer()->get_selection_bound()->get_iter().get_offset(), 6);
  }
}

}  // namespace
}  // namespace tessarel
