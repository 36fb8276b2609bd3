#pragma once

#include <string>
#include <vector>

#include "shared/src/widgets/markdown_document/markdown_block.h"

namespace tessarel {

// The document as Markdown: paragraphs as their text; headings with one "#" per level; "* " list items;
// "<number or 1>. " numbered items; "> " quotes; "- [x] " and "- [ ] " to-do items; fenced code with its language;
// "---" dividers; "![](url)" images; tables as "|" rows with "|-|-|" after the first. A child block has every line
// indented by one tab per level. Blocks are separated by a blank line, except items of one list, so that the text
// reads back as the same blocks. Empty paragraphs are not written (Markdown has no way to keep them).
[[nodiscard]] std::string writeMarkdown(const std::vector<Block>& blocks);

// One run of text: each segment as its opening marks, its text and its closing marks. The marks open in this order:
// "***" for bold and italic, else "**" or "_"; "~~"; "<u>"; a backtick; "[" for a link; and close the other way
// round ("](target)" first). White space at either end of a marked segment stands outside its marks, where
// emphasis can close.
[[nodiscard]] std::string writeInlineMarkdown(const Delta& delta);

}  // namespace tessarel
