/*
 * Checks the toolbar first as data and then as widgets. The item list is compared with a fixed
 * table without any window; the remaining tests show an editor in a real window, find buttons by
 * their widget names and look at size, state or painted colour. Both halves read the same
 * editorToolbarItems(), so a button's expected size and tooltip follow from its item.
 */
#include "shared/src/widgets/markdown_editor/editor_toolbar.h"

#include "tests/shared/src/widgets/markdown_editor/markdown_editor_test_window.h"

namespace tessarel {
namespace {

using Kind = EditorToolbarItem::Kind;

TEST(EditorToolbarItemsTest, TwelveItemsAndTwoSeparatorsInOrder) {
  struct Expected {
    Kind kind;
    const char* tooltip;
    const char* label;
  };
  const Expected expected[] = {
      {Kind::inlineItem, "Bold (Ctrl+B)", ""},
      {Kind::inlineItem, "Italic (Ctrl+I)", ""},
      {Kind::inlineItem, "Underline (Ctrl+U)", ""},
      {Kind::inlineItem, "Strikethrough", ""},
      {Kind::inlineItem, "Inline code", ""},
      {Kind::separator, "", ""},
      {Kind::blockItem, "Heading 1", "H1"},
      {Kind::blockItem, "Heading 2", "H2"},
      {Kind::blockItem, "Heading 3", "H3"},
      {Kind::separator, "", ""},
      {Kind::blockItem, "Bulleted list", ""},
      {Kind::blockItem, "Numbered list", ""},
      {Kind::blockItem, "Quote", ""},
      {Kind::blockItem, "Todo", ""},
  };
  const auto& items = editorToolbarItems();
  // Must stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].kind, expected[i].kind) << i;
    EXPECT_EQ(items[i].tooltip, expected[i].tooltip) << i;
    EXPECT_EQ(items[i].label, expected[i].label) << i;
    // A button carries either an icon or a label and a separator neither. For Bold both conditions
    // are false, so an icon is required; for "H1" the label makes the right side true, so the icon
    // must be empty.
    EXPECT_EQ(items[i].icon.empty(), items[i].kind == Kind::separator || !items[i].label.empty()) << i;
  }
  EXPECT_EQ(items[0].attribute, InlineAttribute::bold);
  EXPECT_EQ(items[4].attribute, InlineAttribute::code);
  // Indexes count the separators at 5 and 9, so 7 is Heading 2 and 10 the first item after the
  // second separator.
  EXPECT_EQ(items[7].blockType, BlockType::heading);
  EXPECT_EQ(items[7].level, 2);
  EXPECT_EQ(items[10].blockType, BlockType::bulletedList);
  EXPECT_EQ(items[13].blockType, BlockType::todoList);
  // Only headings need a level, so on a to-do item it must be unset rather than 0.
  EXPECT_FALSE(items[13].level.has_value());
}

class EditorToolbarTest : public test::MarkdownEditorWindowTest {};

TEST_F(EditorToolbarTest, ButtonsAndSeparatorsHaveTheirSizes) {
  show("text");
  for (const EditorToolbarItem& each : editorToolbarItems()) {
    // Separators have no button; their measures are checked below through the divider widgets.
    if (each.kind == Kind::separator) continue;
    Gtk::Widget& button = item(std::string(each.name));
    // Icon buttons are 30 wide and those with a text label 32; both are 30 high.
    EXPECT_EQ(button.get_allocated_width(), each.label.empty() ? 30 : 32) << each.name;
    EXPECT_EQ(button.get_allocated_height(), 30) << each.name;
    EXPECT_EQ(button.get_tooltip_text(), std::string(each.tooltip)) << each.name;
  }
  // The margins belong to the outer widget and the visible size to the line inside it, so the two
  // are looked up separately.
  Gtk::Widget& divider = item("markdown_toolbar_divider");
  EXPECT_EQ(divider.get_margin_start(), 4);
  EXPECT_EQ(divider.get_margin_end(), 4);
  Gtk::Widget& line = item("markdown_toolbar_divider_line");
  EXPECT_EQ(line.get_allocated_width(), 1);
  EXPECT_EQ(line.get_allocated_height(), 20);
}

TEST_F(EditorToolbarTest, AnEditorWithoutAListOfItsOwnShowsTheApplicationsItems) {
  show("text");
  std::vector<std::string> shown, expected;
  for (EditorToolbar::ToolBtn* button : editor_->toolbar()->buttons()) shown.push_back(button->get_name());
  for (const EditorToolbarItem& each : editorToolbarItems()) {
    if (each.kind != Kind::separator) expected.emplace_back(each.name);
  }
  // Compares names in order, so a missing, additional or misplaced button fails.
  EXPECT_EQ(shown, expected);
}

// The text holds a heading and bold on purpose: buttons may light up only from a selection, not
// because the document contains such content.
TEST_F(EditorToolbarTest, WithNothingSelectedEveryItemIsInactive) {
  show("# Heading\n\n**bold**");
  ASSERT_FALSE(state().selection().has_value());
  for (EditorToolbar::ToolBtn* button : editor_->toolbar()->buttons())
    EXPECT_FALSE(button->active()) << button->get_name();
}

TEST_F(EditorToolbarTest, AnActiveButtonIsWashedInPrimary) {
  show("# Heading");
  select({0, 0}, {0, 3});
  auto& h1 = dynamic_cast<EditorToolbar::ToolBtn&>(item("markdown_toolbar_heading_1"));
  ASSERT_TRUE(h1.active());
  // The selection has just changed the button's state, so a fresh frame has to be painted before
  // its pixels mean anything.
  ASSERT_TRUE(test::waitForPaintedFrame(h1));
  const Cairo::RefPtr<Cairo::ImageSurface> image = test::renderWidget(*editor_->toolbar());
  int x = 0, y = 0;
  // Takes a point 2 pixels inside the button's corner, away from its label, and converts it to the
  // toolbar's coordinates because the image is of the whole toolbar.
  h1.translate_coordinates(*editor_->toolbar(), 2, 2, x, y);
  const MarkdownEditorLook& look = editor_->look();
  // The wash is translucent, so the pixel to expect is its colour blended over the toolbar's and
  // not the wash itself.
  const Color expected = look.activeButton.color.over(look.toolbar.color);
  const Color actual{test::pixelAt(image, x, y)};
  // A difference of 2 per channel is allowed for rounding while blending.
  EXPECT_NEAR(actual.red(), expected.red(), 2);
  EXPECT_NEAR(actual.green(), expected.green(), 2);
  EXPECT_NEAR(actual.blue(), expected.blue(), 2);
}

}  // namespace
}  // namespace tessarel
