/*
 * Checks the block, inline and divider commands together with the queries that tell whether a
 * format is active. A test sets a selection, toggles or inserts, and compares blocks, selection,
 * written Markdown or history. At a caret an inline toggle changes no text but sets a pending
 * style that later typing picks up, so several tests insert text to see its effect. One test also
 * passes the written Markdown back through the reader.
 */
#include "shared/src/widgets/markdown_document/formatting_commands.h"

#include <gtest/gtest.h>

#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_document/markdown_writer.h"
#include "tests/shared/src/widgets/markdown_document/markdown_test_blocks.h"

namespace tessarel {
namespace {

using test::marks;
using test::text;
using enum InlineAttribute;

// The ends are kept in the order given, so a test can build a backward selection by naming the
// later position first.
Selection range(Position from, Position to) { return {from, to}; }

// Built anew on each call, so it can serve as both the starting document and the expected result.
std::vector<Block> threeParagraphs() {
  return {test::paragraph("one"), test::paragraph("two"), test::paragraph("three")};
}

TEST(FormattingCommandsTest, TodoOnThreeParagraphsMakesThreeUncheckedTodosAndAgainThreeParagraphs) {
  EditorState state(threeParagraphs());
  // Starts inside "one" and ends inside "three": a block that is only partly selected is still
  // converted whole.
  state.setSelection(range({0, 1}, {2, 2}));
  toggleBlock(state, BlockType::todoList);
  EXPECT_EQ(state.blocks(),
            (std::vector<Block>{test::todo("one", false), test::todo("two", false), test::todo("three", false)}));
  EXPECT_TRUE(isBlockType(state, BlockType::todoList));
  toggleBlock(state, BlockType::todoList);
  EXPECT_EQ(state.blocks(), threeParagraphs());
}

// A mixed selection does not count as to-do, so the toggle converts everything rather than
// removing the type. The item that was already a checked to-do is remade with the others.
TEST(FormattingCommandsTest, TodoWithOneTodoAmongTheParagraphsMakesThreeTodos) {
  EditorState state({test::paragraph("one"), test::todo("two", true), test::paragraph("three")});
  state.setSelection(range({0, 0}, {2, 5}));
  EXPECT_FALSE(isBlockType(state, BlockType::todoList));
  toggleBlock(state, BlockType::todoList);
  // Made anew, each starts unchecked.
  EXPECT_EQ(state.blocks(),
            (std::vector<Block>{test::todo("one", false), test::todo("two", false), test::todo("three", false)}));
}

// The level is part of the comparison. Asking for level 2 on a level 2 heading removes the
// heading, while on a level 1 heading it only changes the level.
TEST(FormattingCommandsTest, HeadingTwoTurnsALevelTwoHeadingIntoAParagraphAndLevelOneIntoLevelTwo) {
  EditorState state({test::heading(2, "second"), test::heading(1, "first")});
  state.setSelection(Selection::caret({0, 2}));
  EXPECT_TRUE(isBlockType(state, BlockType::heading, 2));
  toggleBlock(state, BlockType::heading, 2);
  EXPECT_EQ(state.blocks()[0], test::paragraph("second"));

  state.setSelection(Selection::caret({1, 0}));
  EXPECT_FALSE(isBlockType(state, BlockType::heading, 2));
  EXPECT_TRUE(isBlockType(state, BlockType::heading, 1));
  toggleBlock(state, BlockType::heading, 2);
  EXPECT_EQ(state.blocks()[1], test::heading(2, "first"));
}

// The list number 4 and the code block's "cpp" belong to the old types and go with them. The depth
// of 1 describes the place in the outline and stays. The text is untouched, so the selection's
// offsets remain valid.
TEST(FormattingCommandsTest, ABlockToggleDropsTheOtherAttributesAndKeepsTheSelection) {
  Block numbered = test::numbered("n", 4, 1);
  EditorState state({test::ofType(BlockType::bulletedList, "parent"), numbered, test::code("x", "cpp")});
  const Selection selection = range({1, 1}, {2, 1});
  state.setSelection(selection);
  toggleBlock(state, BlockType::quote);
  EXPECT_EQ(state.blocks()[1], test::ofType(BlockType::quote, "n", 1));
  EXPECT_EQ(state.blocks()[2], test::ofType(BlockType::quote, "x"));
  EXPECT_EQ(state.selection(), selection);
}

// All three blocks change in a single transaction, so one undo empties the history.
TEST(FormattingCommandsTest, ABlockToggleUndoesInOneStep) {
  EditorState state(threeParagraphs());
  state.setSelection(range({0, 0}, {2, 0}));
  toggleBlock(state, BlockType::bulletedList);
  state.undo();
  EXPECT_EQ(state.blocks(), threeParagraphs());
  EXPECT_FALSE(state.canUndo());
  state.redo();
  EXPECT_TRUE(isBlockType(state, BlockType::bulletedList));
}

TEST(FormattingCommandsTest, BoldAtACaretThenTypingWritesBold) {
  EditorState state({test::paragraph("plain ")});
  // Offset 6 is the end of "plain ", where the character before the caret is not bold.
  state.setSelection(Selection::caret({0, 6}));
  EXPECT_FALSE(isInlineActive(state, bold));
  toggleInline(state, bold);
  EXPECT_TRUE(isInlineActive(state, bold));
  insertText(state, "b");
  // A second insertion shows that the bold lasts beyond the first one.
  insertText(state, "old");
  EXPECT_TRUE(isInlineActive(state, bold));
  EXPECT_EQ(writeMarkdown(state.blocks()), "plain **bold**");
}

TEST(FormattingCommandsTest, BoldAtACaretInsideBoldTextTurnsItOffForTheTypedText) {
  EditorState state({Block::paragraph(text({{"bold", marks({bold})}}))});
  // The caret stands behind bold text, so typing would be bold by itself, and the toggle must set
  // the pending style to off.
  state.setSelection(Selection::caret({0, 4}));
  toggleInline(state, bold);
  // A pending style counts as active either way it was set.
  EXPECT_TRUE(isInlineActive(state, bold));
  insertText(state, "x");
  EXPECT_EQ(writeMarkdown(state.blocks()), "**bold**x");
  // The character before the caret is now the plain x, so this toggle has to ask for bold instead
  // of refusing it.
  toggleInline(state, bold);
  EXPECT_EQ(state.pendingStyles().get(bold), true);
}

// A pending style belongs to the place where it was set. Moving from offset 4 to 1 discards it, so
// text typed there would not turn italic unexpectedly.
TEST(FormattingCommandsTest, APendingStyleGoesWhenTheCaretMoves) {
  EditorState state({test::paragraph("text")});
  state.setSelection(Selection::caret({0, 4}));
  toggleInline(state, italic);
  state.setSelection(Selection::caret({0, 1}));
  EXPECT_FALSE(isInlineActive(state, italic));
  EXPECT_TRUE(state.pendingStyles().empty());
}

// Offsets 1 to 5 select "bcde", of which only "cd" is bold, so the range is not active and the
// first toggle fills in the rest. The second clears all four letters, including the two that were
// bold at the start, and equal neighbouring runs merge back into one plain "abcdef".
TEST(FormattingCommandsTest, APartlyBoldRangeBecomesBoldThenPlain) {
  EditorState state({Block::paragraph(text({{"ab", {}}, {"cd", marks({bold})}, {"ef", {}}}))});
  state.setSelection(range({0, 1}, {0, 5}));
  EXPECT_FALSE(isInlineActive(state, bold));
  toggleInline(state, bold);
  EXPECT_EQ(state.blocks()[0].delta, text({{"a", {}}, {"bcde", marks({bold})}, {"f", {}}}));
  EXPECT_TRUE(isInlineActive(state, bold));
  toggleInline(state, bold);
  EXPECT_EQ(state.blocks()[0].delta, text("abcdef"));
  EXPECT_FALSE(isInlineActive(state, bold));
}

// The selection takes "st" from the first block, the divider, and "sec" from the heading. The
// divider has no text to mark, and it must not keep the range from counting as struck through.
TEST(FormattingCommandsTest, AnInlineToggleOverSeveralBlocksMarksEachSelectedPart) {
  EditorState state({test::paragraph("first"), test::divider(), test::heading(1, "second")});
  state.setSelection(range({0, 3}, {2, 3}));
  toggleInline(state, strikethrough);
  EXPECT_EQ(writeMarkdown(state.blocks()), "fir~~st~~\n\n---\n\n# ~~sec~~ond");
  EXPECT_TRUE(isInlineActive(state, strikethrough));
}

// The divider goes behind the whole subtree of the block where the selection starts, so it never
// comes between an item and its children. Selection ends in later blocks move down by one to stay
// with their text. In the backward case the start is {1, 1}, so the divider lands at index 2 and
// the other end goes from {2, 2} to {3, 2}.
TEST(FormattingCommandsTest, ADividerGoesInAsTheNextSiblingOfTheBlockAtTheSelectionsStart) {
  const Block parent = test::ofType(BlockType::bulletedList, "parent");
  // A depth of 1 right after the top-level item makes this its child.
  const Block child = test::paragraph("child", 1);
  const struct {
    const char* label;
    std::vector<Block> blocks;
    Selection selection;
    std::vector<Block> expected;
    Selection expectedSelection;
  } cases[] = {
      {"a caret in the first of three",
       threeParagraphs(),
       Selection::caret({0, 1}),
       {test::paragraph("one"), test::divider(), test::paragraph("two"), test::paragraph("three")},
       Selection::caret({0, 1})},
      {"a range over two blocks: after the first, the end follows its text",
       threeParagraphs(),
       range({2, 2}, {1, 1}),
       {test::paragraph("one"), test::paragraph("two"), test::divider(), test::paragraph("three")},
       range({3, 2}, {1, 1})},
      {"a caret in the last block",
       threeParagraphs(),
       Selection::caret({2, 5}),
       {test::paragraph("one"), test::paragraph("two"), test::paragraph("three"), test::divider()},
       Selection::caret({2, 5})},
      {"a list item with a child: after the child, at the item's depth",
       {parent, child, test::paragraph("after")},
       Selection::caret({0, 0}),
       {parent, child, test::divider(), test::paragraph("after")},
       Selection::caret({0, 0})},
      {"a nested block: a divider at its depth",
       {parent, child},
       Selection::caret({1, 2}),
       {parent, child, Block{.type = BlockType::divider, .depth = 1}},
       Selection::caret({1, 2})},
  };
  for (const auto& c : cases) {
    EditorState state(c.blocks);
    state.setSelection(c.selection);
    insertDivider(state);
    EXPECT_EQ(state.blocks(), c.expected) << c.label;
    EXPECT_EQ(state.selection(), c.expectedSelection) << c.label;
    // Exactly one step, so setting the selection beforehand adds nothing to the history.
    EXPECT_EQ(state.undoSteps(), 1u) << c.label;
    state.undo();
    EXPECT_EQ(state.blocks(), c.blocks) << c.label << ": undone in one step";
  }
}

// In the second case the caret is in the nested paragraph, so the divider is nested too and
// written with the same indent. The writer indents by a tab even though the input used two spaces.
TEST(FormattingCommandsTest, AnInsertedDividerIsWrittenAsAThematicBreakAndReadBackAsADivider) {
  const struct {
    const char* markdown;
    Position caret;
    const char* written;
  } cases[] = {
      {"one\n\ntwo", {0, 3}, "one\n\n---\n\ntwo"},
      {"* item\n\n  nested", {1, 2}, "* item\n\n\tnested\n\n\t---"},
  };
  for (const auto& c : cases) {
    EditorState state(documentFromMarkdown(c.markdown));
    state.setSelection(Selection::caret(c.caret));
    insertDivider(state);
    const std::string written = writeMarkdown(state.blocks());
    EXPECT_EQ(written, c.written) << c.markdown;
    // Comparing documents rather than strings proves that the break is not taken for something
    // else: directly below a line of text, three dashes would be read as a heading underline, so
    // the blank line between them matters.
    EXPECT_EQ(documentFromMarkdown(written), state.blocks()) << c.markdown;
  }
}

TEST(FormattingCommandsTest, WithNoSelectionEveryItemIsInactiveAndDoesNothing) {
  // Holds bold text and a heading on purpose, so a query that fell back to some block in the
  // document would answer true and fail.
  const std::vector<Block> blocks = {Block::paragraph(text({{"b", marks({bold})}})), test::heading(1, "h")};
  EditorState state(blocks);
  for (InlineAttribute attribute : kInlineAttributes) {
    EXPECT_FALSE(isInlineActive(state, attribute)) << inlineAttributeName(attribute);
    toggleInline(state, attribute);
  }
  for (BlockType type :
       {BlockType::heading, BlockType::bulletedList, BlockType::numberedList, BlockType::quote, BlockType::todoList}) {
    EXPECT_FALSE(isBlockType(state, type)) << blockTypeName(type);
    toggleBlock(state, type);
  }
  // The loop asks for a heading without naming a level, so the level that the second block really
  // has is asked for separately.
  EXPECT_FALSE(isBlockType(state, BlockType::heading, 1));
  insertDivider(state);
  EXPECT_EQ(state.blocks(), blocks);
  EXPECT_TRUE(state.pendingStyles().empty());
  EXPECT_FALSE(state.canUndo());
}

}  // namespace
}  // namespace tessarel
