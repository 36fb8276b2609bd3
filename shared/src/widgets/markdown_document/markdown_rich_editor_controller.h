#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/future.h"
#include "shared/src/widgets/markdown_document/editor_state.h"

namespace tessarel {

// The editor's scroll position, kept beside the document so that a view built again (or the same view after
// `setMarkdown`) shows the same place.
class EditorScrollController {
 public:
  [[nodiscard]] double offset() const { return offset_; }
  void setOffset(double offset) { offset_ = offset; }

 private:
  double offset_ = 0;
};

// The document of one rich Markdown editor and its scroll position. The screen that creates it owns it and calls
// dispose() (or destroys it) when it goes; a MarkdownRichEditor only borrows it, and every other subsystem's
// dialog uses it the same way. Main loop only.
class MarkdownRichEditorController {
 public:
  // Blank text gives one empty paragraph; other text is read as Markdown.
  explicit MarkdownRichEditorController(std::string_view initialMarkdown = "");
  ~MarkdownRichEditorController();
  MarkdownRichEditorController(const MarkdownRichEditorController&) = delete;
  MarkdownRichEditorController& operator=(const MarkdownRichEditorController&) = delete;

  // Valid until dispose().
  [[nodiscard]] EditorState& editorState() { return *editorState_; }
  [[nodiscard]] const EditorState& editorState() const { return *editorState_; }
  [[nodiscard]] EditorScrollController& editorScrollController() { return *editorScrollController_; }

  // The document written as Markdown, trimmed; "" once disposed.
  [[nodiscard]] std::string markdown() const;

  // Replaces the whole document in one transaction that undo does not reach (the history is cleared with it), and
  // leaves no selection. Complete once applied, which is before it returns.
  [[nodiscard]] platform::Future<void> setMarkdown(std::string_view markdown);

  // Releases the document and the scroll position; later calls do nothing.
  void dispose();
  [[nodiscard]] bool isDisposed() const { return !editorState_; }

 private:
  std::unique_ptr<EditorState> editorState_;
  std::unique_ptr<EditorScrollController> editorScrollController_;
};

// The blocks `markdown` is read as: one empty paragraph for blank text or text that reads as nothing.
[[nodiscard]] std::vector<Block> documentFromMarkdown(std::string_view markdown);

}  // namespace tessarel
