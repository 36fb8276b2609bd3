/*
 * Answers whether a formatting item is active for the selection and applies it as edits. The
 * inline pair shares one walk over the selected text, so the toggle changes the same characters
 * the query tested; the block pair goes by whole blocks and ignores offsets. Each toggle settles
 * its new value before the transaction starts. Blocks are indexed with the selection unchecked, so
 * it has to lie inside the document.
 */
#include "shared/src/widgets/markdown_document/formatting_commands.h"

namespace tessarel {
namespace {

// Calls `each` with every text block of the selection and the part of its text that lies inside.
template <class F>
void forEachSelectedText(const std::vector<Block>& blocks, const Selection& selection, F&& each) {
  // The first and last block are cut at an offset, those between are taken whole. From {0, 2} to
  // {2, 1}, block 0 runs from 2 to its end, block 1 in full and block 2 from 0 to 1.
  const Position start = selection.start(), end = selection.end();
  for (int b = start.block; b <= end.block; ++b) {
    const Block& block = blocks[static_cast<std::size_t>(b)];
    if (!holdsText(block.type)) continue;
    const int from = b == start.block ? start.offset : 0;
    const int to = b == end.block ? end.offset : block.delta.length();
    if (from < to) each(b, block, from, to);
  }
}

}  // namespace

bool isInlineActive(const EditorState& state, InlineAttribute attribute) {
  const std::optional<Selection>& selection = state.selection();
  if (!selection) return false;
  if (selection->collapsed()) return state.pendingStyles().get(attribute).has_value();
  // A range can cover no characters, as from the end of one block to the start of the next; `all`
  // alone would then report it active.
  bool any = false, all = true;
  forEachSelectedText(state.blocks(), *selection, [&](int, const Block& block, int from, int to) {
    any = true;
    all = all && block.delta.allHave(from, to, attribute);
  });
  return any && all;
}

void toggleInline(EditorState& state, InlineAttribute attribute) {
  const std::optional<Selection> selection = state.selection();
  if (!selection) return;
  if (selection->collapsed()) {
    if (const std::optional<bool> pending = state.pendingStyles().get(attribute)) {
      state.setPendingStyle(attribute, !*pending);
      return;
    }
    const Position caret = selection->head;
    const Block& block = state.blocks()[static_cast<std::size_t>(caret.block)];
    const std::optional<InlineMarks> before = caret.offset > 0 ? block.delta.marksAt(caret.offset - 1) : std::nullopt;
    state.setPendingStyle(attribute, !(before && before->has(attribute)));
    return;
  }
  const bool value = !isInlineActive(state, attribute);
  state.transact([&](Transaction& t) {
    forEachSelectedText(t.blocks(), *selection, [&](int b, const Block& block, int from, int to) {
      // The replacement is as long as what it replaces, so the selection's offsets stay valid.
      t.replaceText(b, from, to, block.delta.slice(from, to).withAttribute(0, to - from, attribute, value));
    });
  });
}

bool isBlockType(const EditorState& state, BlockType type, std::optional<int> level) {
  const std::optional<Selection>& selection = state.selection();
  if (!selection) return false;
  for (int b = selection->start().block; b <= selection->end().block; ++b) {
    const Block& block = state.blocks()[static_cast<std::size_t>(b)];
    if (block.type != type || (level && block.level != *level)) return false;
  }
  return true;
}

void toggleBlock(EditorState& state, BlockType type, std::optional<int> level) {
  const std::optional<Selection> selection = state.selection();
  if (!selection) return;
  // A divider, image or table in the selection makes this false for a text type, though the loop
  // below leaves such blocks alone.
  const bool active = isBlockType(state, type, level);
  state.transact([&](Transaction& t) {
    for (int b = selection->start().block; b <= selection->end().block; ++b) {
      const Block& block = t.block(b);
      if (!holdsText(block.type)) continue;
      t.replaceBlock(b, active ? Block::paragraph(block.delta, block.depth)
                               : Block::ofType(type, block.delta, level.value_or(1), block.depth));
    }
  });
}

void insertDivider(EditorState& state) {
  const std::optional<Selection> selection = state.selection();
  if (!selection) return;
  const std::vector<Block>& blocks = state.blocks();
  const int start = selection->start().block;
  const int depth = blocks[static_cast<std::size_t>(start)].depth;
  // With depths 0, 1, 2, 0 and a selection starting in block 0, the index moves from 1 past both
  // descendants to 3.
  int index = start + 1;
  while (index < static_cast<int>(blocks.size()) && blocks[static_cast<std::size_t>(index)].depth > depth) ++index;
  // Blocks from `index` on move down by one, and a selection end there has to follow.
  const auto shifted = [index](Position position) {
    if (position.block >= index) ++position.block;
    return position;
  };
  state.transact([&](Transaction& t) {
    t.insertBlocks(index, {Block{.type = BlockType::divider, .depth = depth}});
    t.setSelection(Selection{shifted(selection->anchor), shifted(selection->head)});
  });
}

}  // namespace tessarel
