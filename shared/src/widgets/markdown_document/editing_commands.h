#pragma once

#include <string_view>

#include "shared/src/widgets/markdown_document/editor_state.h"

namespace tessarel {

// The editing behaviour of the component, each call one transaction on the state (the typed shortcut a second
// one, so that undo gives back the typed characters). Nothing happens without a selection.

// Typing and pasting: replaces the selection with `text`. A line break in the text splits the block as Enter does
// (inside a code block it stays a line of the block). Typed text takes the marks of the character before it (of the
// one after it at a block's start) with the pending styles over them. A blank typed after "# " ("##", "###"),
// "* " or "- ", "1. ", "> " or "[] " at the start of a paragraph makes it a heading, bulleted or numbered list item,
// quote or to-do item.
void insertText(EditorState& state, std::string_view text);

// Deletes the characters and blocks between two positions; blocks on both sides join when both hold text.
void deleteRange(EditorState& state, Position from, Position to);

// Backspace: deletes the selection, or the character before the caret. At a block's start a list item, to-do
// item, heading, quote or code block becomes a paragraph; a nested paragraph moves out one level; a paragraph
// joins the block before it, or deletes it when that is a divider, image or table.
void deleteBackward(EditorState& state);

// Enter: splits the block at the caret. The new block continues a list, to-do list or quote and is a paragraph
// after a heading or paragraph; in a code block it is a new line. Enter in an empty list item, to-do item or quote
// moves it out one level, or makes it a paragraph at the top level.
void insertNewline(EditorState& state);

// Ticks or clears the box of the to-do item `block`.
void setTodoChecked(EditorState& state, int block, bool checked);

}  // namespace tessarel
