#pragma once

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"

namespace tessarel {
struct Block;
struct EditorToolbarItem;
class MarkdownRichEditor;
class MarkdownRichEditorController;
}  // namespace tessarel

namespace cadix {

// The editor area's height for content of `contentHeight`: at least minLines × 24, at most maxLines × 24 + 16.
[[nodiscard]] int markdownEditorAreaHeight(int contentHeight, int minLines, int maxLines);
// The module's toolbar: the three headings, bold, italic, strike-through and inline code, both lists and quote, then
// the divider, in groups.
[[nodiscard]] std::span<const tessarel::EditorToolbarItem> markdownEditorToolbarItems();
// The placeholder shows while the document starts with an empty paragraph and holds nothing else.
[[nodiscard]] bool showsMarkdownPlaceholder(const std::vector<tessarel::Block>& blocks);

// The module's rich field for long texts kept as markdown: the application's rich editor (its blocks, reader, writer,
// text view and toolbar) over the caller's markdown. The caller gives the text and hears each change as markdown;
// it never sees the document. A change, the focus leaving and the editor going write the document's markdown to
// text() (and signalChanged()) unless it is the text already; setText() rebuilds the document unless the text is
// the editor's own markdown, and tells nobody. When the text cannot be read the editor starts blank and never writes
// that blank back before the user edits, so the caller's text is kept. Named "markdown_editor"; the placeholder
// "markdown_editor_placeholder". Main loop only.
class MarkdownEditor : public Gtk::Overlay {
 public:
  struct Options {
    std::string placeholder;
    int minLines = 4;
    int maxLines = 10;
    bool autofocus = false;
  };

  MarkdownEditor(std::string markdown, Options options);
  ~MarkdownEditor() override;
  MarkdownEditor(const MarkdownEditor&) = delete;
  MarkdownEditor& operator=(const MarkdownEditor&) = delete;

  [[nodiscard]] const std::string& text() const { return text_; }
  void setText(const std::string& markdown);
  // After each change the editor writes to text(); never for setText().
  [[nodiscard]] sigc::signal<void(const std::string&)>& signalChanged() { return changed_; }
  [[nodiscard]] tessarel::MarkdownRichEditor& richEditor() { return *editor_; }

 protected:
  void on_map() override;

 private:
  void push();
  void documentChanged();
  void fitHeight();

  Options options_;
  std::string text_;
  std::unique_ptr<tessarel::MarkdownRichEditorController> controller_;
  tessarel::MarkdownRichEditor* editor_ = nullptr;
  Gtk::Label placeholder_;
  sigc::signal<void(const std::string&)> changed_;
  bool reseeding_ = false;
  // The text could not be read: the blank document stands in for it until the user edits.
  bool guarding_ = false;
  int shownHeight_ = -1;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
