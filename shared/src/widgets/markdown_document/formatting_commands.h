#pragma once

#include <optional>

#include "shared/src/widgets/markdown_document/editor_state.h"

namespace tessarel {

// The toolbar's commands over the editor's selection.

// An inline item is active at a caret when a pending style exists for its attribute (on or off), on a range when
// every character of it has the attribute; without a selection never.
[[nodiscard]] bool isInlineActive(const EditorState& state, InlineAttribute attribute);
// At a caret: flips the pending style, or makes it the opposite of the character before the caret. On a range: sets
// the attribute on the whole range, or clears it when every character had it.
void toggleInline(EditorState& state, InlineAttribute attribute);

// A block item is active when every selected block has the type (and the level, when one is given).
[[nodiscard]] bool isBlockType(const EditorState& state, BlockType type, std::optional<int> level = std::nullopt);
// In one transaction, undone in one step: every selected block that holds text becomes a paragraph with only its
// text when the item is active, else a block of the type (with the level) and only its text; the selection stays.
void toggleBlock(EditorState& state, BlockType type, std::optional<int> level = std::nullopt);

// In one transaction, undone in one step: a divider goes in as the next sibling of the block at the selection's
// start (after that block's children, at its depth); the selection stays on the same text. Nothing happens without a
// selection.
void insertDivider(EditorState& state);

}  // namespace tessarel
