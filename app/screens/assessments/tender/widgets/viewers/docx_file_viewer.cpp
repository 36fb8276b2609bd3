/*
 * Shows a stored Word file through one stack that switches between a loading, an error and a
 * document page. The constructor, a changed file id and the Retry button all lead to load(), which
 * resets the view and spawns the coroutine run() to fetch the bytes. Each load takes a new
 * generation number, and run() drops its result when that number is no longer current. Failures
 * found by either method end in showError().
 */
#include "app/screens/assessments/tender/widgets/viewers/docx_file_viewer.h"

#include <exception>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_error_state.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/files/docx_document_view.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

DocxFileViewer::DocxFileViewer(std::shared_ptr<AssessmentFile> file)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), file_(std::move(file)) {
  set_name("docx_file_viewer");
  ensureIconFont();
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  loadingBox_.set_name("docx_file_viewer_loading");
  loadingBox_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  loadingText_.set_name("docx_file_viewer_loading_text");
  loadingText_.set_text("Loading document...");
  loadingBox_.pack_start(spinner_, Gtk::PACK_SHRINK);
  loadingBox_.pack_start(loadingText_, Gtk::PACK_SHRINK);
  content_.add(loadingBox_, "loading");
  error_.set_name("docx_file_viewer_error");
  errorIcon_.set_name("docx_file_viewer_error_icon");
  // Retry runs load() on whatever file_ holds at the time of the click, under a fresh generation.
  buildFileViewerErrorState({.box = error_, .icon = errorIcon_, .text = errorText_, .retry = retry_},
                            "docx_file_viewer", true, [this] { load(); });
  content_.add(error_, "error");
  // theme_ is kept so that showError() can style a later message, while errorMessage_ lets this
  // callback restyle the present one after a theme change.
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    errorIcon_.set_markup(materialIconMarkup("error_outline", 48, theme.colorScheme.error));
    errorText_.set_markup(styledText(errorMessage_, theme.textTheme.bodyLarge, theme.colorScheme.onSurface));
  });
  // Must come before load(), because a Gtk::Stack switches only to a child that is itself visible.
  show_all();
  load();
}

void DocxFileViewer::update(std::shared_ptr<AssessmentFile> file) {
  // A null on either side never counts as the same file, so it leads to load(); two files that
  // both lack an id compare equal and keep the current view.
  const bool sameId = file && file_ && file->id == file_->id;
  file_ = std::move(file);
  if (!sameId) load();
}

void DocxFileViewer::load() {
  // Counted up ahead of the early return too, so that a download still running for the previous
  // file cannot replace the message. For example, file A loads as 1, file B without an object
  // takes 2, and A's result then fails the check in run().
  const std::uint64_t generation = ++generation_;
  discardChildren(toolbarSlot_);
  toolbarSlot_.pack_start(*Gtk::make_managed<FileViewerToolbar>(FileViewerToolbar::Fields{
                              file_ ? file_->id.value_or("") : std::string(), file_ ? file_->name : std::nullopt,
                              "Document", SupportedFileType::docx, std::string("DOCX")}),
                          Gtk::PACK_SHRINK);
  if (document_) discardChild(content_, *document_);
  document_ = nullptr;
  if (!file_ || !file_->file) {
    showError("No document file attached");
    return;
  }
  loading_ = true;
  spinner_.start();
  content_.set_visible_child("loading");
  platform::spawn(scope_, run(this, scope_.token(), file_, generation));
}

platform::Future<void> DocxFileViewer::run(DocxFileViewer* self, platform::CancellationToken token,
                                           std::shared_ptr<AssessmentFile> file, std::uint64_t generation) {
  const std::string fileId = file->file->id.value_or("unknown");
  platform::Future<std::shared_ptr<const Bytes>> fetching = S3ObjectLoader::getBinary(file->file);
  const std::exception_ptr failure = co_await platform::failureOf(fetching, platform::Cancellation::returned);
  // The token is tested before self is touched, since the widget may be gone once it is cancelled;
  // the generation then rejects a load that a newer one has replaced.
  if (platform::isCancellation(failure) || token.isCancelled() || self->generation_ != generation) co_return;
  if (failure) {
    const std::string error = errorText(failure);
    logError("Error loading DOCX: " + error, {{"fileId", fileId}, {"stackTrace", ""}});
    self->showError("Failed to load document: " + error);
    co_return;
  }
  const std::shared_ptr<const Bytes> bytes = fetching.get();
  logInfo("DOCX downloaded successfully");
  self->loading_ = false;
  self->spinner_.stop();
  self->document_ = Gtk::make_managed<DocxDocumentView>(std::move(bytes));
  self->content_.add(*self->document_, "document");
  // The constructor's show_all() ran before this child existed, so it needs its own show() before
  // the stack can switch to it.
  self->document_->show();
  self->content_.set_visible_child("document");
}

void DocxFileViewer::showError(const std::string& text) {
  loading_ = false;
  spinner_.stop();
  errorMessage_ = text;
  errorText_.set_markup(styledText(errorMessage_, theme_.textTheme.bodyLarge, theme_.colorScheme.onSurface));
  content_.set_visible_child("error");
}

}  // namespace tessarel
