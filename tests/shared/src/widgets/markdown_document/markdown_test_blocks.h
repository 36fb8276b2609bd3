#pragma once

// Short builders of blocks and marked text for the editor's document tests.

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/widgets/markdown_document/markdown_block.h"
#include "shared/src/widgets/markdown_document/markdown_writer.h"

namespace tessarel::test {

// Attributes not listed keep their default, and without an href the marks carry no link.
inline InlineMarks marks(std::initializer_list<InlineAttribute> attributes, std::optional<std::string> href = {}) {
  InlineMarks m;
  for (InlineAttribute attribute : attributes) m.set(attribute, true);
  m.href = std::move(href);
  return m;
}

inline Delta text(std::string plain) { return Delta(std::move(plain)); }
inline Delta text(std::vector<TextSegment> segments) { return Delta(std::move(segments)); }

inline Block paragraph(std::string plain, int depth = 0) { return Block::paragraph(text(std::move(plain)), depth); }
inline Block heading(int level, std::string plain) { return Block::heading(level, text(std::move(plain))); }
inline Block ofType(BlockType type, std::string plain, int depth = 0) {
  return Block::ofType(type, text(std::move(plain)), 1, depth);
}
inline Block todo(std::string plain, bool checked, int depth = 0) {
  Block block = ofType(BlockType::todoList, std::move(plain), depth);
  block.checked = checked;
  return block;
}
// Leave the number out for an item that continues a list or starts it at 1, as the reader does. To
// give only a depth, pass {} for the number, as in numbered("c", {}, 2).
inline Block numbered(std::string plain, std::optional<int> number = {}, int depth = 0) {
  Block block = ofType(BlockType::numberedList, std::move(plain), depth);
  block.number = number;
  return block;
}
// Takes the bare code with its inner line breaks, without fences.
inline Block code(std::string plain, std::optional<std::string> language = {}) {
  Block block = ofType(BlockType::code, std::move(plain));
  block.language = std::move(language);
  return block;
}
inline Block divider() { return Block{.type = BlockType::divider}; }
inline Block image(std::string url) { return Block{.type = BlockType::image, .url = std::move(url)}; }
inline Block table(std::vector<std::vector<std::string>> cells) {
  Block block{.type = BlockType::table};
  for (auto& row : cells) {
    // This reference is used only until the next row is added, which may move the rows already
    // stored.
    auto& out = block.rows.emplace_back();
    for (auto& cell : row) out.push_back(text(std::move(cell)));
  }
  return block;
}

}  // namespace tessarel::test

namespace tessarel {

// A block in failure messages: its type, depth, attributes and its text as written.
inline void PrintTo(const Block& block, std::ostream* out) {
  *out << blockTypeName(block.type) << "@" << block.depth;
  if (block.type == BlockType::heading) *out << " level " << block.level;
  // Number, language and URL are printed whenever they are set, whatever the block's type, so a
  // stray value that makes two blocks unequal shows up in the message.
  if (block.number) *out << " number " << *block.number;
  if (block.type == BlockType::todoList) *out << (block.checked ? " checked" : " unchecked");
  if (block.language) *out << " language " << *block.language;
  if (!block.url.empty()) *out << " url " << block.url;
  *out << " \"" << writeInlineMarkdown(block.delta) << "\"";
  // A row of "a" and "b" prints as [|a|b|], so empty cells remain visible.
  for (const auto& row : block.rows) {
    *out << " [";
    for (const Delta& cell : row) *out << "|" << writeInlineMarkdown(cell);
    *out << "|]";
  }
}

}  // namespace tessarel
