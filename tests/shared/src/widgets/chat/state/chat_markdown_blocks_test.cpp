/*
 * Checks how splitMarkdownBlocks cuts a message into blocks at blank lines, and that text arriving
 * piece by piece leaves finished blocks unchanged.
 */
#include "shared/src/widgets/chat/state/chat_markdown_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::chat_markdown_blocks_test {
namespace {

// Copies each block into a string of its own, so that lists can be compared and kept between
// calls.
std::vector<std::string> blocksOf(std::string_view markdown) {
  std::vector<std::string> texts;
  for (const std::string_view block : splitMarkdownBlocks(markdown)) texts.emplace_back(block);
  return texts;
}

struct BlockCase {
  const char* name;
  const char* markdown;
  std::vector<std::string> blocks;
};

TEST(ChatMarkdownBlocksTest, BlankLinesEndBlocksOutsideFencesAndContinuations) {
  // Blank lines stay at the end of the block they close, so "a\n\nb" gives "a\n\n" and "b". In the
  // tilde case "r" follows the closing fence without a blank line and so stays in the same block.
  const BlockCase cases[] = {
      {"nothing", "", {}},
      {"blank only", "\n  \n", {}},
      {"one paragraph over lines", "a\nb", {"a\nb"}},
      {"two paragraphs", "a\n\nb", {"a\n\n", "b"}},
      {"a heading and a table",
       "# T\n\n| a | b |\n|---|---|\n| 1 | 2 |\n",
       {"# T\n\n", "| a | b |\n|---|---|\n| 1 | 2 |\n"}},
      {"a fence keeps its blank lines", "```\nx\n\ny\n```\n\nz", {"```\nx\n\ny\n```\n\n", "z"}},
      {"a tilde fence is not closed by backticks", "~~~\n```\n\nq\n~~~\nr", {"~~~\n```\n\nq\n~~~\nr"}},
      {"an unclosed fence runs to the end", "```\na\n\nb", {"```\na\n\nb"}},
      {"an indented line continues the list item", "- a\n\n  more\n\nnext", {"- a\n\n  more\n\n", "next"}},
  };
  for (const BlockCase& c : cases) EXPECT_EQ(blocksOf(c.markdown), c.blocks) << c.name;
}

TEST(ChatMarkdownBlocksTest, AStreamedReplyOnlyGrowsItsLastBlock) {
  const std::string full = "First paragraph.\n\n```cpp\nint x;\n\n```\n\nLast one";
  std::vector<std::string> settled;
  // Each prefix stands for the reply as received so far. The length starts at 1 because empty text
  // has no blocks, and the `end() - 1` below needs at least one.
  for (std::size_t length = 1; length <= full.size(); ++length) {
    const std::vector<std::string> blocks = blocksOf(std::string_view(full).substr(0, length));
    ASSERT_FALSE(blocks.empty());
    // Every block but the last stays what it was once a later one started.
    for (std::size_t i = 0; i + 1 < blocks.size() && i < settled.size(); ++i) {
      EXPECT_EQ(blocks[i], settled[i]) << length;
    }
    // The last block is left out because more text may still extend it.
    settled.assign(blocks.begin(), blocks.end() - 1);
  }
  // The full text has three blocks, and the fence counts as one despite the blank line inside it.
  EXPECT_EQ(settled.size(), 2U);
}

}  // namespace
}  // namespace tessarel::chat_markdown_blocks_test
