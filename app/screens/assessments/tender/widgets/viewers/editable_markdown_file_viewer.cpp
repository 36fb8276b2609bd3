/*
 * Opens a markdown item for editing in memory, with a stack that switches between a spinner, an
 * error label and the editor. load() tears down the old editor and spawns run(), which fetches the
 * text and builds a controller and an editor on top of it. The two live and die together, and
 * disposeEditor() is the one place that ends them. A generation number keeps a slow load from
 * filling the view after a newer one has begun.
 */
#include "app/screens/assessments/tender/widgets/viewers/editable_markdown_file_viewer.h"

#include <glib.h>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/services/assessment_files/file_viewer_text.h"
#include "platform/async/owned_work.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"

namespace tessarel {

EditableMarkdownFileViewer::EditableMarkdownFileViewer(FileViewerItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), item_(std::move(item)) {
  set_name("editable_markdown_file_viewer");
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  content_.add(spinner_, "loading");
  error_.set_name("editable_markdown_file_viewer_error");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  content_.add(error_, "error");
  show_all();
  load();
}

// The editor is not a managed widget, so the stack would not delete it, and the controller must
// outlive it; leaving both to member destruction would break that order.
EditableMarkdownFileViewer::~EditableMarkdownFileViewer() { disposeEditor(); }

void EditableMarkdownFileViewer::update(FileViewerItem item) {
  // Compared before item_ is overwritten. With an equal id nothing is reloaded, so edits in the
  // open editor survive the update.
  const bool sameId = item.id == item_.id;
  item_ = std::move(item);
  if (!sameId) load();
}

// The editor borrows the controller: it goes first, then the controller.
void EditableMarkdownFileViewer::disposeEditor() {
  if (editor_) {
    content_.remove(*editor_);
    delete editor_;
    editor_ = nullptr;
  }
  if (controller_) {
    controller_->dispose();
    controller_.reset();
  }
}

void EditableMarkdownFileViewer::load() {
  const std::uint64_t generation = ++generation_;
  discardChildren(toolbarSlot_);
  toolbarSlot_.pack_start(*Gtk::make_managed<FileViewerToolbar>(FileViewerToolbar::Fields{
                              item_.id, item_.name, "Markdown", SupportedFileType::markdown, std::string("MD")}),
                          Gtk::PACK_SHRINK);
  // Runs before the check for a stored object, so the error page is never shown with an old editor
  // or controller still reachable through the accessors. Edits made so far are dropped here.
  disposeEditor();
  if (!item_.s3Object) {
    showError("File not available");
    return;
  }
  loading_ = true;
  spinner_.start();
  content_.set_visible_child("loading");
  platform::spawn(scope_, run(this, scope_.token(), item_, generation));
}

platform::Future<void> EditableMarkdownFileViewer::run(EditableMarkdownFileViewer* self,
                                                       platform::CancellationToken token, FileViewerItem item,
                                                       std::uint64_t generation) {
  platform::Future<std::shared_ptr<FileViewerText>> loading = loadFileViewerText(std::move(item));
  const std::shared_ptr<FileViewerText> loaded = co_await loading;
  // The token is read before self, which may no longer exist after a cancellation.
  if (!loaded || token.isCancelled() || self->generation_ != generation) co_return;
  if (loaded->failure) {
    self->showError("Failed to load markdown: " + *loaded->failure);
    co_return;
  }
  // A blank file is a blank document: one empty paragraph.
  const std::string_view trimmed = trimText(loaded->text);
  // The trimmed text serves only the blank test: " \n" opens as an empty document, while "# A\n"
  // is passed on whole, with its line break.
  self->controller_ =
      std::make_unique<MarkdownRichEditorController>(trimmed.empty() ? std::string_view() : loaded->text);
  self->editor_ = new MarkdownRichEditor(*self->controller_, true);
  self->content_.add(*self->editor_, "editor");
  self->editor_->show_all();
  self->loading_ = false;
  self->spinner_.stop();
  self->content_.set_visible_child("editor");
}

void EditableMarkdownFileViewer::showError(const std::string& text) {
  loading_ = false;
  spinner_.stop();
  // Plain text rather than markup, so a "<" or "&" in an error message appears as it is.
  error_.set_text(text);
  content_.set_visible_child("error");
}

}  // namespace tessarel
