/*
 * Checks the editing commands by running them on an in-memory editor state and comparing the
 * resulting blocks, selection and undo history with what is expected. The larger groups are tables
 * of cases, each run by one parameterized body that sets a caret, issues the command and compares.
 * A selection is set before text is inserted, since insertion takes its place from the state,
 * while range deletion is given its ends. Positions are pairs of block index and offset within
 * that block.
 */
#include "shared/src/widgets/markdown_document/editing_commands.h"

#include <gtest/gtest.h>

#include "shared/src/widgets/markdown_document/markdown_writer.h"
#include "tests/shared/src/widgets/markdown_document/markdown_test_blocks.h"

namespace tessarel {
namespace {

using test::marks;
using test::text;
using enum InlineAttribute;

// The document written out, so that a case reads as the Markdown a user would see stored.
std::string written(const EditorState& state) { return writeMarkdown(state.blocks()); }

// Feeds one char per call, as a keyboard would, so that a shortcut's closing space arrives on its
// own after the marker. It splits by bytes, so it suits ASCII text only.
void typeText(EditorState& state, std::string_view typed) {
  for (char c : typed) insertText(state, std::string_view(&c, 1));
}

// The expected block already holds the extra x that the test types after the shortcut.
struct ShortcutCase {
  const char* typed;
  Block made;
};

// GoogleTest finds this by argument-dependent lookup and prints the typed text for a failing case
// instead of its raw bytes.
void PrintTo(const ShortcutCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class TypedShortcutTest : public testing::TestWithParam<ShortcutCase> {};

// The x typed last shows what became of the marker. After "# " the marker is gone and a level 1
// heading holds just "x", while after "#x " nothing was converted and the paragraph reads "#x x".
// Comparing the whole document also proves that no second block was made.
TEST_P(TypedShortcutTest, TypedAtAParagraphsStartMakesTheBlock) {
  EditorState state;
  state.setSelection(Selection::caret({0, 0}));
  typeText(state, GetParam().typed);
  typeText(state, "x");
  EXPECT_EQ(state.blocks(), std::vector<Block>{GetParam().made});
}

// The text in each expected block is a bare "x", so the marker and its space must both be removed
// by the conversion.
INSTANTIATE_TEST_SUITE_P(Shortcuts, TypedShortcutTest,
                         testing::Values(ShortcutCase{"# ", test::heading(1, "x")},
                                         ShortcutCase{"## ", test::heading(2, "x")},
                                         ShortcutCase{"### ", test::heading(3, "x")},
                                         ShortcutCase{"* ", test::ofType(BlockType::bulletedList, "x")},
                                         ShortcutCase{"- ", test::ofType(BlockType::bulletedList, "x")},
                                         ShortcutCase{"1. ", test::numbered("x")},
                                         ShortcutCase{"> ", test::ofType(BlockType::quote, "x")},
                                         ShortcutCase{"[] ", test::todo("x", false)}));

// What is typed elsewhere stays text.
INSTANTIATE_TEST_SUITE_P(NotShortcuts, TypedShortcutTest,
                         testing::Values(ShortcutCase{"#x ", test::paragraph("#x x")},
                                         ShortcutCase{"a # ", test::paragraph("a # x")},
                                         ShortcutCase{"2) ", test::paragraph("2) x")},
                                         ShortcutCase{"[x] ", test::paragraph("[x] x")}));

// The same "> " that makes a quote out of a paragraph must stay as text here, because the block is
// already a heading.
TEST(TypedShortcutInBlocksTest, OnlyAParagraphTurnsIntoAnother) {
  EditorState state({test::heading(1, "")});
  state.setSelection(Selection::caret({0, 0}));
  typeText(state, "> x");
  EXPECT_EQ(state.blocks()[0], test::heading(1, "> x"));
}

// The conversion is a history step apart from the typing that led to it. One undo therefore brings
// back a paragraph reading "# " and not the empty paragraph from before the first key, which lets
// a user keep the literal characters.
TEST(TypedShortcutInBlocksTest, UndoGivesBackTheTypedCharacters) {
  EditorState state;
  state.setSelection(Selection::caret({0, 0}));
  typeText(state, "# ");
  ASSERT_EQ(state.blocks()[0], test::heading(1, ""));
  state.undo();
  EXPECT_EQ(state.blocks()[0], test::paragraph("# "));
}

// At offset 1 the caret stands between the bold "b" and the plain "p", and x takes the bold of
// "b". At offset 0 there is no character before, and y is expected to take the bold of the text
// that follows, giving "ybx" in bold and "p" plain.
TEST(TypingTest, TypedTextTakesTheMarksOfTheCharacterBefore) {
  EditorState state({Block::paragraph(text({{"b", marks({bold})}, {"p", {}}}))});
  state.setSelection(Selection::caret({0, 1}));
  insertText(state, "x");
  state.setSelection(Selection::caret({0, 0}));
  insertText(state, "y");
  EXPECT_EQ(written(state), "**ybx**p");
}

// Two runs are made: "abc", then "XY" after the caret was moved to offset 1. Each is five or fewer
// single insertions that must merge into one history step, so two undos empty the document and two
// redos restore "aXYbc".
TEST(TypingTest, ARunOfTypingUndoesInOneStepAndAMoveStartsAnother) {
  EditorState state({test::paragraph("")});
  state.setSelection(Selection::caret({0, 0}));
  typeText(state, "abc");
  state.setSelection(Selection::caret({0, 1}));
  typeText(state, "XY");
  EXPECT_EQ(written(state), "aXYbc");
  state.undo();
  EXPECT_EQ(written(state), "abc");
  // Undo restores the selection from before the undone run as well: offset 1, where "XY" began,
  // not offset 3, where it ended.
  EXPECT_EQ(state.selection(), Selection::caret({0, 1}));
  state.undo();
  EXPECT_EQ(written(state), "");
  EXPECT_FALSE(state.canUndo());
  state.redo();
  state.redo();
  EXPECT_EQ(written(state), "aXYbc");
}

// The group joins a deletion and an insertion, two commands, into a single history step. Range
// ends are exclusive, so offsets 0 to 7 cover "replace" and leave " me" for "kept" to go in front
// of.
TEST(TypingTest, AUserActionIsUndoneInOneStep) {
  EditorState state({test::paragraph("replace me")});
  state.setSelection(Selection{{0, 0}, {0, 7}});
  state.beginUndoGroup();
  deleteRange(state, {0, 0}, {0, 7});
  insertText(state, "kept");
  state.endUndoGroup();
  EXPECT_EQ(written(state), "kept me");
  state.undo();
  EXPECT_EQ(written(state), "replace me");
}

// Inserting "1\n2\n3" between "a" and "b" breaks the item twice. The first line joins the text
// before the caret, the last line joins the text after it, and the new blocks keep the bulleted
// type.
TEST(TypingTest, PastedLinesSplitTheBlockAsEnterDoes) {
  EditorState state({test::ofType(BlockType::bulletedList, "ab")});
  state.setSelection(Selection::caret({0, 1}));
  insertText(state, "1\n2\n3");
  EXPECT_EQ(state.blocks(),
            (std::vector<Block>{test::ofType(BlockType::bulletedList, "a1"), test::ofType(BlockType::bulletedList, "2"),
                                test::ofType(BlockType::bulletedList, "3b")}));
  // The caret ends behind the inserted "3" and before the old "b", so further typing continues the
  // pasted text.
  EXPECT_EQ(state.selection(), Selection::caret({2, 1}));
}

// Both routes to a line break are covered, a newline inside inserted text and the Enter command.
// Each adds one newline character to the code, and the block count stays at one.
TEST(TypingTest, ALineBreakInACodeBlockStaysInIt) {
  EditorState state({test::code("ab")});
  state.setSelection(Selection::caret({0, 1}));
  insertText(state, "\n");
  insertNewline(state);
  EXPECT_EQ(state.blocks(), std::vector<Block>{test::code("a\n\nb")});
}

// The blocks before the command serve twice: as the starting document and as what one undo has to
// bring back.
struct EnterCase {
  const char* name;
  std::vector<Block> before;
  Position caret;
  std::vector<Block> after;
  Position caretAfter;
};

void PrintTo(const EnterCase& c, std::ostream* out) { *out << c.name; }

class EnterTest : public testing::TestWithParam<EnterCase> {};

// The caret is compared before the undo, because undoing restores a selection of its own. The
// single undo proves that the split, any change of type and the caret move form one step.
TEST_P(EnterTest, SplitsOrLeavesTheBlock) {
  EditorState state(GetParam().before);
  state.setSelection(Selection::caret(GetParam().caret));
  insertNewline(state);
  EXPECT_EQ(state.blocks(), GetParam().after);
  EXPECT_EQ(state.selection(), Selection::caret(GetParam().caretAfter));
  state.undo();
  EXPECT_EQ(state.blocks(), GetParam().before);
}

// Lists and quotes pass their type on, but not all their attributes: the item made after number 3
// carries no number of its own, and splitting the checked "done" at offset 2 leaves "do" checked
// and "ne" unchecked. An empty item is not split; it loses a level if nested, or its list type if
// not. The divider has no text but counts as length 1, so offset 1 is the place behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnterTest,
    testing::Values(
        EnterCase{"a paragraph splits",
                  {test::paragraph("abcd")},
                  {0, 2},
                  {test::paragraph("ab"), test::paragraph("cd")},
                  {1, 0}},
        EnterCase{"a heading's rest is a paragraph",
                  {test::heading(2, "Title")},
                  {0, 5},
                  {test::heading(2, "Title"), test::paragraph("")},
                  {1, 0}},
        EnterCase{"a list continues",
                  {test::numbered("one", 3)},
                  {0, 3},
                  {test::numbered("one", 3), test::numbered("")},
                  {1, 0}},
        EnterCase{"a to-do list continues unchecked",
                  {test::todo("done", true)},
                  {0, 2},
                  {test::todo("do", true), test::todo("ne", false)},
                  {1, 0}},
        EnterCase{"a quote continues",
                  {test::ofType(BlockType::quote, "q")},
                  {0, 1},
                  {test::ofType(BlockType::quote, "q"), test::ofType(BlockType::quote, "")},
                  {1, 0}},
        EnterCase{"at a block's start a new block goes before it",
                  {test::heading(1, "Title")},
                  {0, 0},
                  {test::paragraph(""), test::heading(1, "Title")},
                  {1, 0}},
        EnterCase{"an empty top-level item becomes a paragraph",
                  {test::ofType(BlockType::bulletedList, "a"), test::ofType(BlockType::bulletedList, "")},
                  {1, 0},
                  {test::ofType(BlockType::bulletedList, "a"), test::paragraph("")},
                  {1, 0}},
        EnterCase{"an empty nested item moves out one level",
                  {test::ofType(BlockType::bulletedList, "a"), test::todo("", false, 1)},
                  {1, 0},
                  {test::ofType(BlockType::bulletedList, "a"), test::todo("", false)},
                  {1, 0}},
        EnterCase{
            "a paragraph after a divider", {test::divider()}, {0, 1}, {test::divider(), test::paragraph("")}, {1, 0}}));

// Has the same shape as the Enter cases, but its test makes no undo, so only the forward result is
// described.
struct BackspaceCase {
  const char* name;
  std::vector<Block> before;
  Position caret;
  std::vector<Block> after;
  Position caretAfter;
};

void PrintTo(const BackspaceCase& c, std::ostream* out) { *out << c.name; }

class BackspaceTest : public testing::TestWithParam<BackspaceCase> {};

TEST_P(BackspaceTest, ActsAtTheBlocksEdge) {
  EditorState state(GetParam().before);
  state.setSelection(Selection::caret(GetParam().caret));
  deleteBackward(state);
  EXPECT_EQ(state.blocks(), GetParam().after);
  EXPECT_EQ(state.selection(), Selection::caret(GetParam().caretAfter));
}

// At offset 0 Backspace works in stages. A list item or heading first becomes a paragraph, a
// nested paragraph moves out a level, and a top-level paragraph joins the block before. A join
// keeps the earlier block's type and the later text's marks, with the caret at the seam: behind
// "head", that is offset 4. A divider cannot take text, so it is removed instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackspaceTest,
    testing::Values(
        BackspaceCase{"a character", {test::paragraph("ab")}, {0, 2}, {test::paragraph("a")}, {0, 1}},
        BackspaceCase{
            "a list item becomes a paragraph", {test::numbered("n", 2)}, {0, 0}, {test::paragraph("n")}, {0, 0}},
        BackspaceCase{"a heading becomes a paragraph", {test::heading(1, "h")}, {0, 0}, {test::paragraph("h")}, {0, 0}},
        BackspaceCase{"a nested paragraph moves out",
                      {test::ofType(BlockType::bulletedList, "a"), test::paragraph("p", 1)},
                      {1, 0},
                      {test::ofType(BlockType::bulletedList, "a"), test::paragraph("p")},
                      {1, 0}},
        BackspaceCase{"a paragraph joins the block before",
                      {test::heading(2, "head"), Block::paragraph(text({{"b", marks({bold})}}))},
                      {1, 0},
                      {Block::heading(2, text({{"head", {}}, {"b", marks({bold})}}))},
                      {0, 4}},
        BackspaceCase{"a divider before the paragraph goes",
                      {test::divider(), test::paragraph("p")},
                      {1, 0},
                      {test::paragraph("p")},
                      {0, 0}},
        BackspaceCase{
            "after a divider it goes", {test::paragraph("a"), test::divider()}, {1, 1}, {test::paragraph("a")}, {0, 1}},
        BackspaceCase{"at the document's start nothing happens",
                      {test::paragraph("a")},
                      {0, 0},
                      {test::paragraph("a")},
                      {0, 0}}));

// The kept text is what lies before offset 1 of "abc" and from offset 2 of "def", so "a" and "f"
// meet in "af". The first block decides the type, so the quote's remainder ends up in a heading.
// One undo brings back all three blocks.
TEST(DeleteRangeTest, AcrossBlocksJoinsTheirEndsAndDropsWhatLiesBetween) {
  EditorState state({test::heading(1, "abc"), test::divider(), test::ofType(BlockType::quote, "def")});
  state.setSelection(Selection{{0, 1}, {2, 2}});
  deleteRange(state, {0, 1}, {2, 2});
  EXPECT_EQ(state.blocks(), std::vector<Block>{test::heading(1, "af")});
  EXPECT_EQ(state.selection(), Selection::caret({0, 1}));
  state.undo();
  EXPECT_EQ(state.blocks().size(), 3u);
}

// The range runs from before the divider to behind the image, so no block survives. An empty
// paragraph takes their place, because a document needs at least one block to hold a caret.
TEST(DeleteRangeTest, DeletingEverythingLeavesOneEmptyParagraph) {
  EditorState state({test::divider(), test::image("u")});
  deleteRange(state, {0, 0}, {1, 1});
  EXPECT_EQ(state.blocks(), std::vector<Block>{Block::paragraph()});
}

// The outline starts as "top", "a", "b" one level in and "c" two levels in.
TEST(DeleteRangeTest, ChildrenOfARemovedParentMoveUp) {
  EditorState state({test::paragraph("top"), test::ofType(BlockType::bulletedList, "a"),
                     test::ofType(BlockType::bulletedList, "b", 1), test::ofType(BlockType::bulletedList, "c", 2)});
  // From the end of "top" to the end of "b", so "a" and "b" go entirely and "top" keeps its text.
  // With its parent gone, "c" would stand two levels below a top-level block, and it is therefore
  // lifted from depth 2 to 1.
  deleteRange(state, {0, 3}, {2, 1});
  EXPECT_EQ(state.blocks(),
            (std::vector<Block>{test::paragraph("top"), test::ofType(BlockType::bulletedList, "c", 1)}));
}

TEST(TodoTest, CheckingABoxIsOneUndoableStep) {
  EditorState state({test::todo("a", false), test::paragraph("p")});
  setTodoChecked(state, 0, true);
  // Block 1 is a paragraph, so this call must change nothing and record nothing. Otherwise the
  // single undo below would take back this call and leave the box checked.
  setTodoChecked(state, 1, true);
  EXPECT_EQ(written(state), "- [x] a\n\np");
  state.undo();
  EXPECT_EQ(written(state), "- [ ] a\n\np");
}

}  // namespace
}  // namespace tessarel
