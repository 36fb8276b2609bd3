#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_viewer_item.h"

namespace tessarel {

class MarkdownRichEditor;
class MarkdownRichEditorController;

// A markdown file opened in the rich-text editor under the toolbar (badge "MD"), for the file preview screens. The
// bytes must be valid UTF-8 ("Failed to load markdown: ..." otherwise); an item without stored object shows "File
// not available"; a blank file opens as one empty paragraph. Edits stay in memory: this viewer saves nothing. A new
// item id disposes the editor and loads again; a load for an item no longer shown is dropped. Main loop only.
//
// Widget names: "editable_markdown_file_viewer", "editable_markdown_file_viewer_error".
class EditableMarkdownFileViewer : public Gtk::Box {
 public:
  explicit EditableMarkdownFileViewer(FileViewerItem item);
  ~EditableMarkdownFileViewer() override;

  void update(FileViewerItem item);
  [[nodiscard]] bool loading() const { return loading_; }
  // The editor's controller while a document is open, else null.
  [[nodiscard]] MarkdownRichEditorController* controller() const { return controller_.get(); }
  [[nodiscard]] MarkdownRichEditor* editor() const { return editor_; }

 private:
  void load();
  void disposeEditor();
  static platform::Future<void> run(EditableMarkdownFileViewer* self, platform::CancellationToken token,
                                    FileViewerItem item, std::uint64_t generation);
  void showError(const std::string& text);

  FileViewerItem item_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack content_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
  std::unique_ptr<MarkdownRichEditorController> controller_;
  MarkdownRichEditor* editor_ = nullptr;
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
