/*
 * Finds, removes and writes the marked JSON block in a description, without reading the JSON.
 * strip repeats find from the end of the last block, and around writes the same two markers that
 * find looks for.
 */
#include "hub/utils/metadata_block.h"

#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

constexpr std::string_view kOpening = "<!-- cadix-meta\n";
constexpr std::string_view kClosing = "\ncadix-meta -->";

}  // namespace

std::optional<MetadataBlock> MetadataBlock::find(std::string_view text, std::size_t from) {
  const std::size_t start = text.find(kOpening, from);
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t jsonStart = start + kOpening.size();
  // The search starts after the opening's own line feed, so an empty JSON needs a second one
  // before the closing marker.
  const std::size_t close = text.find(kClosing, jsonStart);
  // An opening without a closing is no block, so strip keeps it as text.
  if (close == std::string_view::npos) return std::nullopt;
  return MetadataBlock{start, jsonStart, close, close + kClosing.size()};
}

std::string MetadataBlock::strip(std::string_view text) {
  std::string visible;
  std::size_t position = 0;
  while (const std::optional<MetadataBlock> block = find(text, position)) {
    visible.append(text.substr(position, block->start - position));
    position = block->end;
  }
  visible.append(text.substr(position));
  return std::string(tessarel::trimText(std::string_view(visible)));
}

std::string MetadataBlock::around(std::string_view json) {
  std::string block(kOpening);
  block.append(json);
  block.append(kClosing);
  return block;
}

}  // namespace cadix
