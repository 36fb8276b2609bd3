/*
 * Tests the hub's markdown editor at two levels. The rules tests need no window: they build an
 * EditorState from markdown, set a selection, press toolbar items looked up by name and read the
 * blocks or the written markdown back. The window tests put a real MarkdownEditor into a window,
 * edit through its state or by a click on the toolbar, and compare what the change signal
 * delivered. There, show() has to come first, since it creates the editor whose state the rest of
 * the test works on.
 */
#include "hub/widgets/markdown_editor.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/editor_state.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_document/markdown_writer.h"
#include "shared/src/widgets/markdown_editor/editor_toolbar.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/window_clicks.h"

namespace cadix {
namespace {

namespace test = tessarel::test;
using tessarel::BlockType;
using tessarel::EditorState;
using tessarel::EditorToolbarItem;
using tessarel::Position;
using tessarel::Selection;

// Searches the list the hub gives its toolbar, so the rules tests press the same items the user
// sees. An unknown name throws with that name, which makes a renamed item fail its test instead of
// pressing nothing. The reference points into that list and is good only as long as the list is.
const EditorToolbarItem& toolbarItem(const std::string& name) {
  for (const EditorToolbarItem& item : markdownEditorToolbarItems()) {
    if (item.name == name) return item;
  }
  throw std::runtime_error("no toolbar item " + name);
}

// In the writer's own forms: "_" for italics, "*" for bullets, "1." on every numbered item.
TEST(MarkdownEditorRulesTest, WhatTheToolbarMakesSurvivesMarkdownToDocumentAndBack) {
  // The comparison is on the exact string, so a new entry must be spelled as the writer spells it:
  // "- a" would come back as "* a" and fail although the document is the same.
  const char* texts[] = {
      "# One",  "## Two",   "### Three",  "**bold**", "_italic_", "~~struck~~",
      "`code`", "* a\n* b", "1. a\n1. b", "> quoted", "---",      "Text with **bold**, _it_ and `code`",
  };
  for (const char* text : texts) {
    EXPECT_EQ(tessarel::writeMarkdown(tessarel::documentFromMarkdown(text)), text) << text;
  }
}

TEST(MarkdownEditorRulesTest, HeadingAndBlockTogglesFollowTheBlockAtTheSelection) {
  const struct {
    const char* label;
    const char* markdown;
    const char* item;
    BlockType type;
    // Compared only when the expected type is a heading; the 1 in the paragraph rows is never
    // read.
    int level;
  } cases[] = {
      {"H2 on a heading 2", "## Title", "markdown_toolbar_heading_2", BlockType::paragraph, 1},
      {"H1 on a heading 2", "## Title", "markdown_toolbar_heading_1", BlockType::heading, 1},
      {"Bullet list on a bullet", "- item", "markdown_toolbar_bulleted_list", BlockType::paragraph, 1},
  };
  for (const auto& c : cases) {
    EditorState state(tessarel::documentFromMarkdown(c.markdown));
    // Block 0, offset 2, counted in the text without its markers: inside "Title" or "item". The
    // press acts on the block that holds this caret.
    state.setSelection(Selection::caret({0, 2}));
    tessarel::pressToolbarItem(state, toolbarItem(c.item));
    EXPECT_EQ(state.blocks().front().type, c.type) << c.label;
    if (c.type == BlockType::heading) {
      EXPECT_EQ(state.blocks().front().level, c.level) << c.label;
    }
  }
  // The same press as the first row, which turns the heading into a paragraph; with no selection
  // set the block has to stay a heading.
  EditorState none(tessarel::documentFromMarkdown("## Title"));
  tessarel::pressToolbarItem(none, toolbarItem("markdown_toolbar_heading_2"));
  EXPECT_EQ(none.blocks().front().type, BlockType::heading) << "nothing without a selection";
}

TEST(MarkdownEditorRulesTest, DividerWithoutASelectionDoesNothingAndIsNeverShownActive) {
  const EditorToolbarItem& divider = toolbarItem("markdown_toolbar_insert_divider");
  EditorState state(tessarel::documentFromMarkdown("one\n\n---"));
  tessarel::pressToolbarItem(state, divider);
  EXPECT_EQ(tessarel::writeMarkdown(state.blocks()), "one\n\n---");
  // Unchanged markdown alone would also pass if the press had recorded an empty step; this shows
  // that the history was not touched.
  EXPECT_FALSE(state.canUndo());
  // A caret in the paragraph, a caret on the divider itself and a range from the paragraph through
  // the divider. Even a selection that sits on a divider must not light the button.
  for (const Selection selection : {Selection::caret({0, 1}), Selection::caret({1, 0}), Selection{{0, 0}, {1, 1}}}) {
    state.setSelection(selection);
    EXPECT_FALSE(tessarel::isToolbarItemActive(state, divider));
  }
}

TEST(MarkdownEditorRulesTest, ACaretInBoldWithNoPendingStyleLeavesBoldOff) {
  EditorState state(tessarel::documentFromMarkdown("**bold**"));
  state.setSelection(Selection::caret({0, 2}));
  // The precondition of the next check: at a caret the button follows the pending styles, so it
  // stays off although the letters around the caret are bold.
  ASSERT_TRUE(state.pendingStyles().empty());
  EXPECT_FALSE(tessarel::isToolbarItemActive(state, toolbarItem("markdown_toolbar_bold")));
  // Offsets 0 to 4 cover all of "bold". For a range the button follows the styles of the selected
  // text, not the pending ones.
  state.setSelection(Selection{{0, 0}, {0, 4}});
  EXPECT_TRUE(tessarel::isToolbarItemActive(state, toolbarItem("markdown_toolbar_bold"))) << "a range inside bold";
}

TEST(MarkdownEditorRulesTest, TheAreaGrowsWithItsContentBetweenTheLineBounds) {
  // With bounds of 4 and 10 lines the height is held between 96 and 256: 10 is raised to 96, 150
  // lies between and is kept, 900 is cut to 256. At 24 a line, that is 4 * 24 below and 10 * 24 +
  // 16 above.
  EXPECT_EQ(markdownEditorAreaHeight(10, 4, 10), 96);
  EXPECT_EQ(markdownEditorAreaHeight(150, 4, 10), 150);
  EXPECT_EQ(markdownEditorAreaHeight(900, 4, 10), 256);
  EXPECT_TRUE(showsMarkdownPlaceholder(tessarel::documentFromMarkdown("")));
  EXPECT_FALSE(showsMarkdownPlaceholder(tessarel::documentFromMarkdown("text")));
}

// Bases are constructed before members, so what GtkFirst sets up is in place by the time window_
// is built.
class MarkdownEditorWindowTest : protected test::GtkFirst, public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  MarkdownEditor& show(std::string markdown) {
    // A managed widget belongs to its container once added, so the returned reference is good only
    // while the editor stays in window_.
    auto* editor = Gtk::make_managed<MarkdownEditor>(std::move(markdown),
                                                     MarkdownEditor::Options{.placeholder = "Add a description..."});
    // Connected before the editor is shown, so a change signalled by showing or laying it out
    // would be recorded too.
    editor->signalChanged().connect([this](const std::string& text) { changes.push_back(text); });
    window_.add(*editor);
    window_.set_default_size(700, 400);
    window_.show_all();
    test::pumpEvents();
    return *editor;
  }
  EditorState& state(MarkdownEditor& editor) { return *editor.richEditor().textView().state(); }

  // Declared before window_ and therefore destroyed after it: a signal sent while the window takes
  // the editor down still finds the vector alive.
  std::vector<std::string> changes;
  Gtk::Window window_;
};

TEST_F(MarkdownEditorWindowTest, AnEmptyTextShowsThePlaceholderAndWritesNothingBack) {
  MarkdownEditor& editor = show("");
  auto* placeholder = test::findWidgetAs<Gtk::Label>(window_, "markdown_editor_placeholder");
  ASSERT_TRUE(placeholder);
  EXPECT_TRUE(placeholder->get_visible());
  EXPECT_EQ(std::string(placeholder->get_text()), "Add a description...");
  // Removing the managed editor destroys it, so `editor` must not be used from here on. An editor
  // that wrote its text back on leaving would show up in `changes`.
  window_.remove();
  test::pumpEvents();
  EXPECT_TRUE(changes.empty());
  (void)editor;
}

TEST_F(MarkdownEditorWindowTest, EachEditGivesTheCallerTheMarkdownAndTheCallersTextRebuildsTheDocument) {
  MarkdownEditor& editor = show("Start");
  // Offset 5 is the end of "Start". The caret moves along with the typing, so "?" lands after "!",
  // and each insertion is signalled by itself.
  state(editor).setSelection(Selection::caret({0, 5}));
  tessarel::insertText(state(editor), "!");
  tessarel::insertText(state(editor), "?");
  EXPECT_EQ(changes, (std::vector<std::string>{"Start!", "Start!?"}));
  window_.show_all();
  EXPECT_FALSE(test::findWidgetAs<Gtk::Label>(window_, "markdown_editor_placeholder")->get_visible())
      << "a show_all from above keeps it hidden over text";
  EXPECT_EQ(editor.text(), "Start!?");

  editor.setText("## New");
  EXPECT_EQ(state(editor).blocks().front().type, BlockType::heading);
  EXPECT_EQ(changes.size(), 2u) << "the caller's own text is not echoed back";
  // Setting the text the editor already has must be as silent as setting a new one.
  editor.setText("## New");
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(MarkdownEditorWindowTest, TheAreaIsAtLeastTheMinimumLinesHigh) {
  MarkdownEditor& editor = show("one line");
  // The size is given by a layout pass of the main loop, so the heights mean nothing before this
  // wait is over.
  test::runLoopUntil([&editor] { return editor.get_allocated_height() > 0; });
  auto* frame = test::findWidgetAs<Gtk::Widget>(window_, "markdown_editor_box");
  ASSERT_TRUE(frame);
  // The height rule for 4 and 10 lines again, 96 to 256, now on the real widget. The upper bound
  // catches a box stretched far beyond its single line.
  EXPECT_GE(frame->get_allocated_height(), 4 * 24);
  EXPECT_LE(frame->get_allocated_height(), 10 * 24 + 16);
}

TEST_F(MarkdownEditorWindowTest, TheToolbarShowsTheModulesItemsAndDividerPutsADividerIntoTheCallersText) {
  MarkdownEditor& editor = show("Start\n\nEnd");
  tessarel::EditorToolbar* toolbar = editor.richEditor().toolbar();
  ASSERT_TRUE(toolbar);
  std::vector<std::string> tooltips;
  for (tessarel::EditorToolbar::ToolBtn* button : toolbar->buttons()) tooltips.push_back(button->get_tooltip_text());
  // Comparing whole vectors fixes the order of the buttons as well as their number.
  EXPECT_EQ(tooltips,
            (std::vector<std::string>{"Heading 1", "Heading 2", "Heading 3", "Bold", "Italic", "Strikethrough",
                                      "Inline code", "Bullet list", "Numbered list", "Quote", "Divider"}));
  auto* h1 = test::findWidgetAs<Gtk::Widget>(window_, "markdown_toolbar_heading_1");
  ASSERT_TRUE(h1);
  EXPECT_TRUE(test::findWidgetAs<Gtk::Label>(*h1, "markdown_toolbar_heading_1_icon")) << "the title icon before H1";
  EXPECT_EQ(std::string(test::findWidgetAs<Gtk::Label>(*h1, "markdown_toolbar_heading_1_content")->get_text()), "H1");
  EXPECT_EQ(h1->get_allocated_height(), 30);

  auto* divider = test::findWidgetAs<tessarel::EditorToolbar::ToolBtn>(window_, "markdown_toolbar_insert_divider");
  ASSERT_TRUE(divider);
  // A selection is needed, as the divider does nothing without one. The caret is in the middle of
  // "Start", yet the divider goes after the whole block and does not split the word.
  state(editor).setSelection(Selection::caret({0, 3}));
  test::pumpEvents();
  ASSERT_TRUE(test::clickInWindow(*divider));
  // Exactly one entry: the caller hears of the insertion once, with the finished text and no state
  // in between.
  EXPECT_EQ(changes, (std::vector<std::string>{"Start\n\n---\n\nEnd"}));
  EXPECT_EQ(editor.text(), "Start\n\n---\n\nEnd");
  // The blocks are now "Start", the divider and "End", so index 1 is the new one.
  EXPECT_EQ(state(editor).blocks()[1].type, BlockType::divider);
  EXPECT_FALSE(divider->active());
  state(editor).undo();
  EXPECT_EQ(changes.back(), "Start\n\nEnd") << "the insertion is one step of undo";
  state(editor).redo();
  test::runLoopUntil([&editor] { return editor.get_allocated_height() > 0; });
  EXPECT_TRUE(test::saveScreenshot(window_, "hub_markdown_editor_divider"));
}

}  // namespace
}  // namespace cadix
