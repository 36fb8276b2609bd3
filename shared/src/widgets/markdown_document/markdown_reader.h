#pragma once

#include <string_view>
#include <vector>

#include "shared/src/widgets/markdown_document/markdown_block.h"

namespace tessarel {

// How deep the reader nests blocks: a list nested deeper is kept at this depth.
inline constexpr int kMaxBlockDepth = 8;

// Reads Markdown (CommonMark with task lists, tables and strikethrough) into the editor's blocks: paragraphs,
// headings, to-do items ("- [ ]" and "- [x]"), bulleted and numbered list items, quotes, code blocks, tables,
// dividers and images (a paragraph holding nothing but one image), with the marks bold, italic, strikethrough,
// code, links and "<u>" underline. Other raw HTML is kept as text, as are images inside text. A list item's further
// paragraphs and nested lists become its children. Blank text gives no blocks.
[[nodiscard]] std::vector<Block> readMarkdown(std::string_view markdown);

}  // namespace tessarel
