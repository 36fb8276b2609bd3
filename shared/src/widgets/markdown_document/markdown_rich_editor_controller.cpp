/*
 * Turns Markdown text into the editor's block document and back, and ends that document's life.
 * Construction and replacement share documentFromMarkdown, so both leave at least one block; once
 * dispose() has run, the null editorState_ makes reading return empty text and replacing finish
 * without effect.
 */
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"

#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/markdown_document/markdown_reader.h"
#include "shared/src/widgets/markdown_document/markdown_writer.h"

namespace tessarel {

std::vector<Block> documentFromMarkdown(std::string_view markdown) {
  std::vector<Block> blocks;
  // Trimming only decides whether the text is blank; the reader gets the original, since leading
  // spaces can carry meaning in Markdown.
  if (!trimText(markdown).empty()) blocks = readMarkdown(markdown);
  if (blocks.empty()) blocks.push_back(Block::paragraph());
  return blocks;
}

MarkdownRichEditorController::MarkdownRichEditorController(std::string_view initialMarkdown)
    : editorState_(std::make_unique<EditorState>(documentFromMarkdown(initialMarkdown))),
      editorScrollController_(std::make_unique<EditorScrollController>()) {}

MarkdownRichEditorController::~MarkdownRichEditorController() { dispose(); }

std::string MarkdownRichEditorController::markdown() const {
  if (!editorState_) return "";
  const std::string written = writeMarkdown(editorState_->blocks());
  return std::string(trimText(written));
}

platform::Future<void> MarkdownRichEditorController::setMarkdown(std::string_view markdown) {
  if (!editorState_) return platform::Future<void>::ready();
  std::vector<Block> blocks = documentFromMarkdown(markdown);
  editorState_->transact(
      [&blocks](Transaction& t) {
        // Deleting comes first so that the count covers the old document alone.
        t.deleteBlocks(0, static_cast<int>(t.blocks().size()));
        t.insertBlocks(0, std::move(blocks));
        t.setSelection(std::nullopt);
      },
      {.recordUndo = false});
  return platform::Future<void>::ready();
}

void MarkdownRichEditorController::dispose() {
  editorState_.reset();
  editorScrollController_.reset();
}

}  // namespace tessarel
