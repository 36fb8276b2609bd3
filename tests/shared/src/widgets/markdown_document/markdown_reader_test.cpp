/*
 * Checks that readMarkdown turns Markdown text into the expected list of blocks, and that the
 * output of writeMarkdown reads back as the blocks it was written from. Most cases are table rows:
 * a parameterised test body runs once for each row, so a new case needs only a new row. The block
 * list is flat, and nesting shows only in a block's depth, so the expected values are plain
 * vectors with parents listed before their children. The two bounds tests stand outside the
 * tables: one builds its input in a loop, the other checks only that nothing comes back.
 */
#include "shared/src/widgets/markdown_document/markdown_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/widgets/markdown_document/markdown_writer.h"
#include "tests/shared/src/widgets/markdown_document/markdown_test_blocks.h"

namespace tessarel {
namespace {

using test::marks;
using test::text;
using enum InlineAttribute;

// The blocks must match exactly and in order under Block's own equality, so a row has to spell out
// depth, number and language wherever the reader sets them.
struct ReaderCase {
  const char* name;
  const char* markdown;
  std::vector<Block> blocks;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ReaderCase. Without it a failing row would be shown as a dump of the struct's bytes instead of
// its name.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

// Builds a paragraph from several segments with marks of their own; test::paragraph takes one
// plain string and so can't express mixed marks.
Block marked(std::vector<TextSegment> segments) { return Block::paragraph(text(std::move(segments))); }

// Holds no state, so both reader tables can run through the same test body.
class MarkdownReaderTest : public testing::TestWithParam<ReaderCase> {};

// The source text is streamed into the failure message, because the compared values show only the
// blocks and not the Markdown they came from.
TEST_P(MarkdownReaderTest, ReadsTheMarkdownAsTheBlocks) {
  EXPECT_EQ(readMarkdown(GetParam().markdown), GetParam().blocks) << GetParam().markdown;
}

// A number is kept only where it carries information: "3. a" then "4. b" gives 3 on the first item
// and none on the second, and a list from 1 has no number at all. Depth counts the enclosing list
// items, so in the nested list "b" is at 1, "c" at 2 and "d" back at 0, and an item's second
// paragraph sits at depth 1. Table rows are filled to the header's width, so the row "| c |" under
// two columns becomes {"c", ""}. The delimiter row itself leaves no row behind.
const ReaderCase kBlocks[] = {
    {"a paragraph", "Just text.", {test::paragraph("Just text.")}},
    {"two paragraphs", "One.\n\nTwo.", {test::paragraph("One."), test::paragraph("Two.")}},
    {"a soft line break stays a line of the paragraph", "one\ntwo", {test::paragraph("one\ntwo")}},
    {"headings of every level",
     "# One\n\n### Three\n\n###### Six",
     {test::heading(1, "One"), test::heading(3, "Three"), test::heading(6, "Six")}},
    {"to-do items",
     "- [ ] open\n- [x] done\n- [X] also done",
     {test::todo("open", false), test::todo("done", true), test::todo("also done", true)}},
    {"bulleted list items of any marker",
     "* a\n* b\n\n- c\n\n+ d",
     {test::ofType(BlockType::bulletedList, "a"), test::ofType(BlockType::bulletedList, "b"),
      test::ofType(BlockType::bulletedList, "c"), test::ofType(BlockType::bulletedList, "d")}},
    {"numbered items keep a start other than 1 on the first",
     "3. a\n4. b",
     {test::numbered("a", 3), test::numbered("b")}},
    {"numbered items from 1", "1. a\n2. b", {test::numbered("a"), test::numbered("b")}},
    {"a quote of two paragraphs",
     "> one\n>\n> two",
     {test::ofType(BlockType::quote, "one"), test::ofType(BlockType::quote, "two")}},
    {"a nested list",
     "* a\n  * b\n    1. c\n* d",
     {test::ofType(BlockType::bulletedList, "a"), test::ofType(BlockType::bulletedList, "b", 1),
      test::numbered("c", {}, 2), test::ofType(BlockType::bulletedList, "d")}},
    {"a list item's second paragraph is its child",
     "* a\n\n  more\n* b",
     {test::ofType(BlockType::bulletedList, "a"), test::paragraph("more", 1),
      test::ofType(BlockType::bulletedList, "b")}},
    {"a fenced code block with its language", "```js\nlet a;\n\nlet b;\n```", {test::code("let a;\n\nlet b;", "js")}},
    {"an indented code block", "    indented", {test::code("indented")}},
    {"a divider", "a\n\n---\n\nb", {test::paragraph("a"), test::divider(), test::paragraph("b")}},
    {"an image alone in its paragraph", "![alt](https://x.test/a.png)", {test::image("https://x.test/a.png")}},
    {"a table, short rows filled",
     "| a | b |\n|---|---|\n| c |\n| d | e |",
     {test::table({{"a", "b"}, {"c", ""}, {"d", "e"}})}},
    {"a cell's escaped pipe", "|a\\|b|\n|-|", {test::table({{"a|b"}})}},
    {"a table with one hyphen per delimiter cell", "|a|b|\n|-|:-:|\n|c|d|", {test::table({{"a", "b"}, {"c", "d"}})}},
    {"a table without outer pipes", "a | b\n- | -", {test::table({{"a", "b"}})}},
    {"bold, italic, strikethrough and code",
     "**b** _i_ *j* ~~s~~ `c`",
     {marked({{"b", marks({bold})},
              {" ", {}},
              {"i", marks({italic})},
              {" ", {}},
              {"j", marks({italic})},
              {" ", {}},
              {"s", marks({strikethrough})},
              {" ", {}},
              {"c", marks({code})}})}},
    {"bold and italic at once", "***bi***", {marked({{"bi", marks({bold, italic})}})}},
    {"a link", "see [the site](https://x.test)", {marked({{"see ", {}}, {"the site", marks({}, "https://x.test")}})}},
    {"underline from its raw HTML",
     "<u>u</u> and <U>v</U>",
     {marked({{"u", marks({underline})}, {" and ", {}}, {"v", marks({underline})}})}},
    {"marks inside a heading and a list item",
     "## **b**\n\n* _i_",
     {Block::heading(2, text({{"b", marks({bold})}})),
      Block::ofType(BlockType::bulletedList, text({{"i", marks({italic})}}))}},
    {"marks inside a cell",
     "|**b**|\n|-|",
     {Block{.type = BlockType::table, .rows = {{text({{"b", marks({bold})}})}}}}},
    {"entities", "a &amp; b &#65; &#x42;", {test::paragraph("a & b A B")}},
};

// What the reader keeps as text rather than reading as something else.
const ReaderCase kKeptAsText[] = {
    {"raw HTML other than underline", "a <b>bold</b> b", {test::paragraph("a <b>bold</b> b")}},
    {"an HTML block", "<div>\nx\n</div>", {test::paragraph("<div>\nx\n</div>")}},
    {"an image inside text", "see ![a](u.png) here", {test::paragraph("see ![a](u.png) here")}},
    {"two images in one paragraph", "![](a) ![](b)", {test::paragraph("![](a) ![](b)")}},
    {"an underscore pair is italic, never underline", "_x_", {marked({{"x", marks({italic})}})}},
    {"a lone closing underline tag", "a</u>b", {test::paragraph("a</u>b")}},
    {"an unknown entity", "&bogus;", {test::paragraph("&bogus;")}},
    {"a delimiter row inside fenced code", "```\na|b\n|-|\n```", {test::code("a|b\n|-|")}},
    {"a hyphen line under text without a pipe is a heading", "a\n-", {test::heading(2, "a")}},
};

// The first argument becomes the front of the test names, as in
// Blocks/MarkdownReaderTest.ReadsTheMarkdownAsTheBlocks/0, so a filter can run one table alone.
// Rows are numbered by position, and inserting one shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Blocks, MarkdownReaderTest, testing::ValuesIn(kBlocks));
// Runs the second table through the same body; the prefix must differ from the one above, or the
// generated names would clash.
INSTANTIATE_TEST_SUITE_P(KeptAsText, MarkdownReaderTest, testing::ValuesIn(kKeptAsText));

// Nesting past the limit must neither fail nor lose items: those that lie too deep become siblings
// at the deepest allowed depth.
TEST(MarkdownReaderBoundsTest, ListsNestedDeeperThanTheLimitStayAtTheLimit) {
  std::string markdown;
  // Item text after "* " starts two columns in, so two more spaces on each line make every item a
  // child of the one before. The loop writes four more lines than the limit, for levels 0 to
  // kMaxBlockDepth + 3.
  for (int level = 0; level < kMaxBlockDepth + 4; ++level) markdown += std::string(2 * level, ' ') + "* x\n";
  const std::vector<Block> blocks = readMarkdown(markdown);
  // The loop below runs over the blocks that came back, so it would pass with items missing; this
  // count is what proves that none was dropped.
  ASSERT_EQ(blocks.size(), static_cast<std::size_t>(kMaxBlockDepth + 4));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // One line gives one block, so the index equals the level written. With a limit of 5, for
    // example, blocks 0 to 5 would keep their own depth and blocks 6, 7 and 8 would all be at 5.
    EXPECT_EQ(blocks[i].depth, std::min<int>(static_cast<int>(i), kMaxBlockDepth)) << i;
  }
}

// The reader returns an empty list here, not one empty paragraph; the paragraph an editor needs is
// supplied by the controller.
TEST(MarkdownReaderBoundsTest, BlankTextGivesNoBlocks) {
  EXPECT_TRUE(readMarkdown("").empty());
  EXPECT_TRUE(readMarkdown("  \n\t\n").empty());
}

// Read after write gives the same blocks: every block type, every mark the toolbar sets and every nesting the reader
// makes survive a save.
struct RoundTripCase {
  const char* name;
  std::vector<Block> blocks;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

// A fixture type of its own is needed because the parameter type differs from that of the reader
// tables.
class MarkdownRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// Compares blocks rather than text, so the writer is free to choose its markers as long as they
// read back the same. The written text is kept in a variable to show in a failure which half went
// wrong.
TEST_P(MarkdownRoundTripTest, ReadsBackWhatItWrote) {
  const std::string written = writeMarkdown(GetParam().blocks);
  EXPECT_EQ(readMarkdown(written), GetParam().blocks) << written;
}

// Rows must be in the form the reader itself produces. Items "a" with number 5 and "b" with none
// are written as 5 and 1, and the reader gives back 5 and none; a number on "b" would be lost.
// Empty paragraphs can't appear, since the writer leaves them out, and the spaces between marked
// words are unmarked because the writer moves outer white space out of the marks.
const RoundTripCase kRoundTrips[] = {
    {"paragraphs", {test::paragraph("one"), test::paragraph("two"), test::paragraph("three")}},
    {"a paragraph before a divider", {test::paragraph("text"), test::divider(), test::paragraph("after")}},
    {"headings between paragraphs",
     {test::heading(1, "A"), test::paragraph("p"), test::heading(2, "B"), test::heading(3, "C"), test::paragraph("q")}},
    {"quotes", {test::ofType(BlockType::quote, "one"), test::ofType(BlockType::quote, "two"), test::paragraph("p")}},
    {"an image between paragraphs",
     {test::paragraph("before"), test::image("https://x.test/i.png"), test::paragraph("after")}},
    {"bulleted items", {test::ofType(BlockType::bulletedList, "a"), test::ofType(BlockType::bulletedList, "b")}},
    {"numbered items", {test::numbered("a"), test::numbered("b"), test::numbered("c")}},
    {"numbered items from 5", {test::numbered("a", 5), test::numbered("b")}},
    {"to-do items", {test::todo("a", false), test::todo("b", true), test::todo("c", false)}},
    {"lists of each kind after each other",
     {test::ofType(BlockType::bulletedList, "a"), test::numbered("b"), test::todo("c", false),
      test::ofType(BlockType::bulletedList, "d")}},
    {"a list after a paragraph and a paragraph after a list",
     {test::paragraph("p"), test::ofType(BlockType::bulletedList, "a"), test::paragraph("q"), test::numbered("b"),
      test::paragraph("r")}},
    {"a quote after a list item", {test::todo("a", true), test::ofType(BlockType::quote, "q")}},
    {"code blocks", {test::code("a\n\n  b", "py"), test::code("c"), test::paragraph("p")}},
    {"a table between paragraphs",
     {test::paragraph("p"), test::table({{"h1", "h2"}, {"a", ""}, {"", "b"}}), test::paragraph("q")}},
    {"nested lists",
     {test::ofType(BlockType::bulletedList, "a"), test::ofType(BlockType::bulletedList, "b", 1),
      test::todo("c", true, 2), test::numbered("d", {}, 1), test::ofType(BlockType::bulletedList, "e")}},
    {"a list item's child paragraph",
     {test::ofType(BlockType::bulletedList, "a"), test::paragraph("more", 1),
      test::ofType(BlockType::bulletedList, "b")}},
    {"every mark the toolbar sets",
     {marked({{"b", marks({bold})},
              {" ", {}},
              {"i", marks({italic})},
              {" ", {}},
              {"u", marks({underline})},
              {" ", {}},
              {"s", marks({strikethrough})},
              {" ", {}},
              {"c", marks({code})},
              {" ", {}},
              {"all", marks({bold, italic, underline, strikethrough, code})},
              {" ", {}},
              {"bi", marks({bold, italic})},
              {" ", {}},
              {"link", marks({bold}, "https://x.test")}})}},
    {"marks in every text block",
     {Block::heading(1, text({{"h", marks({bold})}})),
      Block::ofType(BlockType::bulletedList, text({{"l", marks({italic})}})),
      Block::ofType(BlockType::numberedList, text({{"n", marks({underline})}})),
      Block::ofType(BlockType::todoList, text({{"t", marks({strikethrough})}})),
      Block::ofType(BlockType::quote, text({{"q", marks({code})}}))}},
};

INSTANTIATE_TEST_SUITE_P(Documents, MarkdownRoundTripTest, testing::ValuesIn(kRoundTrips));

}  // namespace
}  // namespace tessarel
