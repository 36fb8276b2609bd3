#pragma once

#include <string_view>
#include <vector>

namespace tessarel {

// A chat text cut into its top-level blocks, each drawn as its own selectable label: a blank line ends a block
// unless it sits inside a fenced code block or the next line is indented (a list item's continuation). A streamed
// reply only grows its last block, so the blocks before it are parsed once. The views point into `markdown`;
// blank blocks are dropped.
[[nodiscard]] std::vector<std::string_view> splitMarkdownBlocks(std::string_view markdown);

}  // namespace tessarel
