/*
 * Pins the exact text writeMarkdown produces for each block type, each mark and the joints between
 * blocks. Each row of one table holds a list of blocks and its full expected output, compared
 * character by character, since several spellings of Markdown would read back the same and only
 * this comparison fixes which one is written.
 */
#include "shared/src/widgets/markdown_document/markdown_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shared/src/widgets/markdown_document/markdown_test_blocks.h"

namespace tessarel {
namespace {

using test::marks;
using test::text;
using enum InlineAttribute;

struct WriterCase {
  const char* name;
  // A flat list in document order: a block is a child through its depth alone, and is written with
  // one tab for each level, so a grandchild at depth 2 starts with two tabs.
  std::vector<Block> blocks;
  // The whole output, with no line break at the end. Items of one list are joined by a single line
  // break, other neighbours by a blank line.
  const char* markdown;
};

// Shows the row's name in a failure instead of the struct's raw bytes.
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

Block markdownWriterMarked(std::vector<TextSegment> segments) { return Block::paragraph(text(std::move(segments))); }

class MarkdownWriterTest : public testing::TestWithParam<WriterCase> {};

// The writer returns a std::string, so the comparison with the C string goes by content and not by
// pointer.
TEST_P(MarkdownWriterTest, WritesTheBlocksAsTheirMarkdown) {
  EXPECT_EQ(writeMarkdown(GetParam().blocks), GetParam().markdown);
}

// Marks nest in a fixed order, with bold and italic outermost, then strikethrough, underline, code
// and the link, and close in reverse. White space at the edge of a marked segment goes outside,
// because "** bold **" would not read as bold: "plain ", " bold " and "x" give two spaces before
// the stars and one after. Fences and code marks grow past what they enclose, so code holding
// three backticks gets a fence of four. An empty cell is written as one space, and a heading of
// level 0 as level 1.
const WriterCase kCases[] = {
    {"bold", {markdownWriterMarked({{"b", marks({bold})}})}, "**b**"},
    {"bold and italic", {markdownWriterMarked({{"bi", marks({bold, italic})}})}, "***bi***"},
    {"italic", {markdownWriterMarked({{"i", marks({italic})}})}, "_i_"},
    {"strikethrough", {markdownWriterMarked({{"s", marks({strikethrough})}})}, "~~s~~"},
    {"underline", {markdownWriterMarked({{"u", marks({underline})}})}, "<u>u</u>"},
    {"inline code", {markdownWriterMarked({{"c", marks({code})}})}, "`c`"},
    {"link", {markdownWriterMarked({{"t", marks({}, "href")}})}, "[t](href)"},
    {"every mark, opened in order and closed the other way",
     {markdownWriterMarked({{"t", marks({bold, italic, strikethrough, underline, code}, "h")}})},
     "***~~<u>`[t](h)`</u>~~***"},
    {"bold over strikethrough", {markdownWriterMarked({{"x", marks({bold, strikethrough})}})}, "**~~x~~**"},
    {"italic over underline", {markdownWriterMarked({{"x", marks({italic, underline})}})}, "_<u>x</u>_"},
    {"strikethrough over code", {markdownWriterMarked({{"x", marks({strikethrough, code})}})}, "~~`x`~~"},
    {"a bare segment between marked ones",
     {markdownWriterMarked({{"a", marks({bold})}, {" and ", {}}, {"b", marks({italic})}})},
     "**a** and _b_"},
    {"white space at a marked segment's ends stands outside its marks",
     {markdownWriterMarked({{"plain ", {}}, {" bold ", marks({bold})}, {"x", {}}})},
     "plain  **bold** x"},
    {"a backtick inside code", {markdownWriterMarked({{"a`b", marks({code})}})}, "``a`b``"},
    {"heading level 1", {test::heading(1, "Title")}, "# Title"},
    {"heading level 3", {test::heading(3, "Small")}, "### Small"},
    {"heading without a level", {test::heading(0, "Bare")}, "# Bare"},
    {"bulleted list item", {test::ofType(BlockType::bulletedList, "item")}, "* item"},
    {"numbered list item with its number", {test::numbered("item", 3)}, "3. item"},
    {"numbered list item without a number", {test::numbered("item")}, "1. item"},
    {"quote", {test::ofType(BlockType::quote, "said")}, "> said"},
    {"checked to-do item", {test::todo("done", true)}, "- [x] done"},
    {"unchecked to-do item", {test::todo("open", false)}, "- [ ] open"},
    {"code block with its language", {test::code("int x;\nx++;", "cpp")}, "```cpp\nint x;\nx++;\n```"},
    {"code block without a language", {test::code("plain")}, "```\nplain\n```"},
    {"code holding a fence", {test::code("```\nin")}, "````\n```\nin\n````"},
    {"divider", {test::divider()}, "---"},
    {"image", {test::image("https://example.com/a.png")}, "![](https://example.com/a.png)"},
    {"table with an empty cell", {test::table({{"a", "b", "c"}, {"d", "", "f"}})}, "|a|b|c|\n|-|-|-|\n|d| |f|"},
    {"a pipe inside a cell", {test::table({{"a|b"}})}, "|a\\|b|\n|-|"},
    {"child blocks indented by one tab",
     {test::ofType(BlockType::bulletedList, "parent"), test::ofType(BlockType::bulletedList, "child", 1),
      test::ofType(BlockType::bulletedList, "grandchild", 2)},
     "* parent\n\t* child\n\t\t* grandchild"},
    {"every line of a child indented",
     {test::ofType(BlockType::bulletedList, "parent"),
      Block{.type = BlockType::code, .delta = text("a\nb"), .depth = 1}},
     "* parent\n\n\t```\n\ta\n\tb\n\t```"},
    {"items of one list on consecutive lines",
     {test::numbered("one"), test::numbered("two"), test::numbered("three")},
     "1. one\n1. two\n1. three"},
    {"a blank line between paragraphs", {test::paragraph("one"), test::paragraph("two")}, "one\n\ntwo"},
    {"a blank line between quotes",
     {test::ofType(BlockType::quote, "one"), test::ofType(BlockType::quote, "two")},
     "> one\n\n> two"},
    {"a blank line before a divider", {test::paragraph("text"), test::divider()}, "text\n\n---"},
    {"a blank line after an image", {test::image("u"), test::paragraph("next")}, "![](u)\n\nnext"},
    {"a blank line after a heading", {test::heading(2, "h"), test::paragraph("p")}, "## h\n\np"},
    {"a blank line between different lists",
     {test::ofType(BlockType::bulletedList, "a"), test::todo("b", false)},
     "* a\n\n- [ ] b"},
    {"empty paragraphs are not written", {test::paragraph("a"), test::paragraph(""), test::paragraph("b")}, "a\n\nb"},
};

// One prefix serves the whole table, and a row's number in the test name is its position, counted
// from 0.
INSTANTIATE_TEST_SUITE_P(Rules, MarkdownWriterTest, testing::ValuesIn(kCases));

}  // namespace
}  // namespace tessarel
