/*
 * Turns typing, deleting, Enter, Backspace and to-do ticks into edits of the block list. A command
 * opens a transaction on the state, in which deleteBetween, splitAt and insertLine change the
 * blocks; each of the three returns the caret's place, which feeds the next one or becomes the
 * selection. A block without text, an atom, has only offset 0 before it and 1 after it. Nesting is
 * repaired by normalizeDepths after blocks go or move out.
 */
#include "shared/src/widgets/markdown_document/editing_commands.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tessarel {
namespace {

int blockCount(const Transaction& t) { return static_cast<int>(t.blocks().size()); }

// Keeps every block at most one deeper than the block before it, from `from` on, after blocks were removed or
// moved out.
void normalizeDepths(Transaction& t, int from) {
  // Depths 0, 2, 3 from index 1 become 0, 1, 2. The block at `from` may already fit while the one
  // after it does not, so the walk stops only at a later block that fits; what follows that block
  // was valid against it before.
  for (int i = std::max(0, from); i < blockCount(t); ++i) {
    const int allowed = i == 0 ? 0 : t.block(i - 1).depth + 1;
    if (t.block(i).depth <= allowed) {
      if (i > from) return;
      continue;
    }
    Block block = t.block(i);
    block.depth = allowed;
    t.replaceBlock(i, std::move(block));
  }
}

// Deletes from `start` to `end` (start before end) and gives the caret's place after it.
Position deleteBetween(Transaction& t, Position start, Position end) {
  if (end <= start) return start;
  if (start.block == end.block) {
    const int b = start.block;
    if (holdsText(t.block(b).type)) {
      t.replaceText(b, start.offset, end.offset, {});
      return start;
    }
    // An atom goes as a whole. The caret takes the start of the block that moved into its place,
    // or the end of the one before when the atom was last. An emptied document gives {0, 0}, and
    // transact() then adds a paragraph.
    t.deleteBlocks(b, 1);
    normalizeDepths(t, b);
    if (b < blockCount(t) || b == 0) return {b, 0};
    return {b - 1, t.block(b - 1).length()};
  }
  const int first = start.block, last = end.block;
  const Block a = t.block(first);
  const Block b = t.block(last);
  if (holdsText(a.type) && holdsText(b.type)) {
    t.replaceText(first, start.offset, a.delta.length(), b.delta.slice(end.offset, b.delta.length()));
    t.deleteBlocks(first + 1, last - first);
    normalizeDepths(t, first + 1);
    return start;
  }
  // Between an atom and its neighbour there may be nothing to delete, and the two cannot join.
  const bool cutsA = holdsText(a.type) ? start.offset < a.delta.length() : start.offset == 0;
  const bool cutsB = holdsText(b.type) ? end.offset > 0 : end.offset == 1;
  // Text "ab" from offset 2 to offset 0 of an image right after it covers nothing, so both blocks
  // stay as they are.
  if (last - first == 1 && !cutsA && !cutsB) return start;
  // The whole span is replaced by what lies outside the range: the head of the first text, the
  // tail of the last, and an atom the range only touches.
  std::vector<Block> kept;
  Position caret{first, 0};
  if (holdsText(a.type)) {
    Block head = a;
    head.delta = a.delta.slice(0, start.offset);
    kept.push_back(std::move(head));
    caret.offset = start.offset;
  } else if (start.offset == 1) {
    kept.push_back(a);
    caret.offset = 1;
  }
  if (holdsText(b.type)) {
    Block tail = b;
    tail.delta = b.delta.slice(end.offset, b.delta.length());
    kept.push_back(std::move(tail));
  } else if (end.offset == 0) {
    kept.push_back(b);
  }
  t.deleteBlocks(first, last - first + 1);
  t.insertBlocks(first, std::move(kept));
  normalizeDepths(t, first);
  return caret;
}

// A caret at 3 takes the marks of character 2; at 0, those of character 0; an empty block gives
// none. Pending styles then override them, on or off. Text in a code block stays unmarked.
InlineMarks typingMarks(const EditorState& state, Position at) {
  const Block& block = state.blocks()[static_cast<std::size_t>(at.block)];
  InlineMarks marks;
  if (block.type != BlockType::code) {
    const int from = at.offset > 0 ? at.offset - 1 : 0;
    marks = block.delta.marksAt(from).value_or(InlineMarks{});
    for (InlineAttribute attribute : kInlineAttributes) {
      if (const std::optional<bool> pending = state.pendingStyles().get(attribute)) marks.set(attribute, *pending);
    }
  }
  return marks;
}

// The type a new block takes when Enter splits one of `type`.
BlockType continuation(BlockType type) {
  switch (type) {
    case BlockType::bulletedList:
    case BlockType::numberedList:
    case BlockType::todoList:
    case BlockType::quote:
      return type;
    default:
      return BlockType::paragraph;
  }
}

// Splits the block at `at` as Enter does; gives the caret's place after it.
Position splitAt(Transaction& t, Position at) {
  const Block block = t.block(at.block);
  if (!holdsText(block.type)) {
    // Enter before an atom puts the paragraph above and pushes the atom to block + 1, where the
    // caret stays in front of it; after an atom, block + 1 is the new paragraph. Both cases return
    // the same place.
    const int index = at.offset == 0 ? at.block : at.block + 1;
    t.insertBlocks(index, {Block::paragraph({}, block.depth)});
    return {at.block + 1, 0};
  }
  if (block.type == BlockType::code) {
    t.replaceText(at.block, at.offset, at.offset, Delta("\n"));
    return {at.block, at.offset + 1};
  }
  const int size = block.delta.length();
  // Adds no block: the empty item itself moves out or changes type, so the caret's position still
  // holds.
  if (size == 0 && (isListItem(block.type) || block.type == BlockType::quote)) {
    Block out = block;
    if (block.depth > 0) {
      out.depth -= 1;
    } else {
      out = Block::paragraph({}, 0);
    }
    t.replaceBlock(at.block, std::move(out));
    normalizeDepths(t, at.block + 1);
    return at;
  }
  // An empty block goes in above instead of a split, so the text keeps its type: Enter at the
  // start of a heading leaves it a heading.
  if (at.offset == 0 && size > 0) {
    t.insertBlocks(at.block, {Block::ofType(continuation(block.type), {}, 1, block.depth)});
    return {at.block + 1, 0};
  }
  t.replaceText(at.block, at.offset, size, {});
  t.insertBlocks(at.block + 1,
                 {Block::ofType(continuation(block.type), block.delta.slice(at.offset, size), 1, block.depth)});
  return {at.block + 1, 0};
}

// Inserts one line of text at `at`; gives the caret's place after it.
Position insertLine(Transaction& t, Position at, std::string_view line, const InlineMarks& marks) {
  if (line.empty()) return at;
  const Block& block = t.block(at.block);
  if (!holdsText(block.type)) {
    const int index = at.offset == 0 ? at.block : at.block + 1;
    t.insertBlocks(index, {Block::paragraph(Delta(std::string(line)), block.depth)});
    return {index, utf8Length(line)};
  }
  t.replaceText(at.block, at.offset, at.offset, Delta(std::string(line), marks));
  return {at.block, at.offset + utf8Length(line)};
}

struct Shortcut {
  std::string_view typed;
  BlockType type;
  int level = 1;
};

constexpr Shortcut kShortcuts[] = {
    {"# ", BlockType::heading, 1},   {"## ", BlockType::heading, 2},  {"### ", BlockType::heading, 3},
    {"* ", BlockType::bulletedList}, {"- ", BlockType::bulletedList}, {"1. ", BlockType::numberedList},
    {"> ", BlockType::quote},        {"[] ", BlockType::todoList},
};

// After a typed blank: the paragraph's text before the caret may be one of the shortcuts.
void applyTypedShortcut(EditorState& state) {
  const std::optional<Selection>& selection = state.selection();
  if (!selection || !selection->collapsed()) return;
  const Position caret = selection->head;
  const Block& block = state.blocks()[static_cast<std::size_t>(caret.block)];
  if (block.type != BlockType::paragraph) return;
  const std::string typed = block.delta.slice(0, caret.offset).plainText();
  // The whole text before the caret has to match, so "## " never matches the "# " entry and the
  // order of the table does not matter.
  for (const Shortcut& shortcut : kShortcuts) {
    if (typed != shortcut.typed) continue;
    const int marker = utf8Length(shortcut.typed);
    state.transact([&](Transaction& t) {
      const Block& current = t.block(caret.block);
      t.replaceBlock(caret.block, Block::ofType(shortcut.type, current.delta.slice(marker, current.delta.length()),
                                                shortcut.level, current.depth));
      t.setSelection(Selection::caret({caret.block, 0}));
    });
    return;
  }
}

}  // namespace

void insertText(EditorState& state, std::string_view text) {
  const std::optional<Selection> selection = state.selection();
  if (!selection) return;
  const bool typed = text.find('\n') == std::string_view::npos;
  state.transact(
      [&](Transaction& t) {
        Position at = deleteBetween(t, selection->start(), selection->end());
        const InlineMarks marks = typingMarks(state, at);
        std::size_t begin = 0;
        // Pasting "a\n\nb" at the end of a top-level list item: "a" joins the item, the first
        // break opens an empty item, the second turns that item into a paragraph, and "b" lands
        // there.
        while (true) {
          const std::size_t stop = text.find('\n', begin);
          at = insertLine(t, at, text.substr(begin, stop == std::string_view::npos ? stop : stop - begin), marks);
          if (stop == std::string_view::npos) break;
          at = splitAt(t, at);
          begin = stop + 1;
        }
        t.setSelection(Selection::caret(at));
      },
      {.typing = typed && selection->collapsed()});
  // Exactly one blank: a pasted "- " or longer text does not become a shortcut.
  if (text == " ") applyTypedShortcut(state);
}

void deleteRange(EditorState& state, Position from, Position to) {
  from = state.clamp(from);
  to = state.clamp(to);
  if (to < from) std::swap(from, to);
  if (from == to) return;
  state.transact([&](Transaction& t) { t.setSelection(Selection::caret(deleteBetween(t, from, to))); });
}

void deleteBackward(EditorState& state) {
  const std::optional<Selection> selection = state.selection();
  if (!selection) return;
  if (!selection->collapsed()) {
    deleteRange(state, selection->start(), selection->end());
    return;
  }
  const Position caret = selection->head;
  const Block& block = state.blocks()[static_cast<std::size_t>(caret.block)];
  if (caret.offset > 0) {
    // After an atom this is the range 0 to 1, which removes the atom whole.
    deleteRange(state, {caret.block, caret.offset - 1}, caret);
    return;
  }
  // One press does one thing, in this order: drop the type, drop a level, join. A bullet at depth
  // 1 takes three presses to join the text above. The first two set no selection, so the caret
  // stays where it was.
  state.transact([&](Transaction& t) {
    if (holdsText(block.type) && block.type != BlockType::paragraph) {
      t.replaceBlock(caret.block, Block::paragraph(block.delta, block.depth));
      return;
    }
    if (holdsText(block.type) && block.depth > 0) {
      Block out = block;
      out.depth -= 1;
      t.replaceBlock(caret.block, std::move(out));
      normalizeDepths(t, caret.block + 1);
      return;
    }
    if (caret.block == 0) return;
    const Block& previous = t.block(caret.block - 1);
    if (!holdsText(previous.type)) {
      t.deleteBlocks(caret.block - 1, 1);
      normalizeDepths(t, caret.block - 1);
      t.setSelection(Selection::caret({caret.block - 1, 0}));
      return;
    }
    // Read before the append lengthens the previous block; this is where the two texts meet.
    const int joint = previous.delta.length();
    if (holdsText(block.type)) {
      t.replaceText(caret.block - 1, joint, joint, block.delta);
      t.deleteBlocks(caret.block, 1);
      normalizeDepths(t, caret.block);
    }
    t.setSelection(Selection::caret({caret.block - 1, joint}));
  });
}

void insertNewline(EditorState& state) {
  const std::optional<Selection> selection = state.selection();
  if (!selection) return;
  state.transact([&](Transaction& t) {
    const Position at = deleteBetween(t, selection->start(), selection->end());
    t.setSelection(Selection::caret(splitAt(t, at)));
  });
}

// Works without a selection. An unchanged tick produces no step, because replaceBlock drops equal
// blocks, and so no undo entry.
void setTodoChecked(EditorState& state, int block, bool checked) {
  if (block < 0 || block >= static_cast<int>(state.blocks().size())) return;
  if (state.blocks()[static_cast<std::size_t>(block)].type != BlockType::todoList) return;
  state.transact([&](Transaction& t) {
    Block changed = t.block(block);
    changed.checked = checked;
    t.replaceBlock(block, std::move(changed));
  });
}

}  // namespace tessarel
