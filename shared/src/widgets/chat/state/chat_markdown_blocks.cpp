/*
 * Cuts a text into blocks in one pass over its lines, carrying the start of the open block, the
 * fence it is inside and whether a blank line came just before. A block closes when the next
 * unindented line is reached, so blank lines stay at the tail of the block they follow.
 */
#include "shared/src/widgets/chat/state/chat_markdown_blocks.h"

#include <cstddef>

namespace tessarel {
namespace {

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The mark of the fence a line opens or closes ('`' for "```", '~' for "~~~", up to three spaces in), 0 for
// other lines.
char fenceOf(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  // The size check keeps the two reads after the mark inside the line.
  if (start == std::string_view::npos || start > 3 || line.size() < start + 3) return 0;
  const char mark = line[start];
  if ((mark != '`' && mark != '~') || line[start + 1] != mark || line[start + 2] != mark) return 0;
  return mark;
}

}  // namespace

std::vector<std::string_view> splitMarkdownBlocks(std::string_view markdown) {
  std::vector<std::string_view> blocks;
  std::size_t blockStart = 0;
  char openFence = 0;
  bool afterBlank = false;
  const auto close = [&](std::size_t end) {
    const std::string_view block = markdown.substr(blockStart, end - blockStart);
    if (!isBlank(block)) blocks.push_back(block);
    blockStart = end;
  };
  for (std::size_t lineStart = 0; lineStart < markdown.size();) {
    const std::size_t newline = markdown.find('\n', lineStart);
    // A line keeps its newline, so it has at least one character and the loop moves on.
    const std::size_t lineEnd = newline == std::string_view::npos ? markdown.size() : newline + 1;
    const std::string_view line = markdown.substr(lineStart, lineEnd - lineStart);
    if (openFence != 0) {
      // Only the same mark closes a fence: "~~~" inside a "```" block is text.
      if (fenceOf(line) == openFence) openFence = 0;
    } else if (isBlank(line)) {
      afterBlank = true;
    } else {
      const bool continues = line.front() == ' ' || line.front() == '\t';
      if (afterBlank && !continues) close(lineStart);
      afterBlank = false;
      openFence = fenceOf(line);
    }
    lineStart = lineEnd;
  }
  // No later line closes the last block; a fence left open ends here too.
  close(markdown.size());
  return blocks;
}

}  // namespace tessarel
