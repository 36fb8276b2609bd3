/*
 * Shows one stored file on a page of its own: a title bar over a body that picks the preview by
 * the file's kind. The screen holds the save state. The bar's button and the unsupported view's
 * button both end in download(), which marks the screen busy and spawns the saving() coroutine.
 * That coroutine owns a copy of the item and a cancellation token, and reports back through toasts
 * and setDownloading(), which updates both buttons together.
 */
#include "hub/screens/file_preview_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "hub/screens/file_preview_parts.h"
#include "hub/screens/file_previews.h"
#include "hub/screens/spreadsheet_preview.h"
#include "hub/services/cadix_file_download.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "shared/src/files/error_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace cadix {

namespace platform = tessarel::platform;

// The kind is read before the switch because most branches move the item into the preview they
// make. `download` and `downloading` are used by the unsupported branch alone.
FilePreviewBody::FilePreviewBody(FilePreviewItem item, std::function<void()> download, bool downloading)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("file_preview_body");
  const tessarel::SupportedFileType kind = previewKindOf(item);
  pane_ = previewPaneOf(kind);
  switch (pane_) {
    case PreviewPane::pdf:
      preview_ = Gtk::make_managed<PdfPreview>(std::move(item));
      break;
    case PreviewPane::image:
      preview_ = Gtk::make_managed<ImagePreview>(std::move(item));
      break;
    case PreviewPane::markdown:
      preview_ = Gtk::make_managed<MarkdownPreview>(std::move(item));
      break;
    case PreviewPane::html:
      preview_ = Gtk::make_managed<HtmlPreview>(std::move(item));
      break;
    case PreviewPane::document:
      preview_ = Gtk::make_managed<DocxPreview>(std::move(item));
      break;
    case PreviewPane::spreadsheet:
      preview_ = Gtk::make_managed<SpreadsheetPreview>(std::move(item));
      break;
    case PreviewPane::unsupported:
      unsupported_ = Gtk::make_managed<UnsupportedPreview>(item, kind, std::move(download), downloading);
      preview_ = unsupported_;
      break;
  }
  pack_start(*preview_, true, true);
}

void FilePreviewBody::setDownloading(bool downloading) {
  // unsupported_ stays null for the other panes, so there the call does nothing.
  if (unsupported_) unsupported_->setDownloading(downloading);
}

FilePreviewScreen::FilePreviewScreen(FilePreviewItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), item_(std::move(item)) {
  set_name("file_preview_screen");
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_border_width(6);
  Gtk::Button* back = tessarel::makeIconButton(*tessarel::makeMaterialIcon("arrow_back", 22), "Back");
  back->set_name("file_preview_back");
  // The navigator is looked up at the click, since the screen has no parent yet while it is being
  // constructed.
  back->signal_clicked().connect([this] {
    const platform::Navigator navigator = platform::Navigator::of(*this);
    if (navigator.canPop()) navigator.pop();
  });
  bar->pack_start(*back, false, false);
  auto* heading = Gtk::make_managed<Gtk::Label>(item_.name);
  heading->set_name("file_preview_heading");
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  heading->set_xalign(0);
  heading->get_style_context()->add_class("title");
  bar->pack_start(*heading, true, true);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  downloadIcon_ = tessarel::makeMaterialIcon("download", 22);
  downloadSpinner_ = Gtk::make_managed<Gtk::Spinner>();
  content->pack_start(*downloadIcon_, false, false);
  content->pack_start(*downloadSpinner_, false, false);
  download_ = Gtk::make_managed<Gtk::Button>();
  download_->set_relief(Gtk::RELIEF_NONE);
  download_->add(*content);
  tessarel::nameIconControl(*download_, "Download");
  download_->set_name("file_preview_download");
  download_->signal_clicked().connect([this] { download(); });
  bar->pack_start(*download_, false, false);
  pack_start(*bar, false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  body_ = Gtk::make_managed<FilePreviewBody>(
      item_, [this] { download(); }, false);
  pack_start(*body_, true, true);
  show_all();
  // Has to follow show_all(), which turns on the icon and the spinner alike: this hides the
  // spinner again, and switches the button off when the item has no stored object.
  setDownloading(false);
}

FilePreviewScreen::~FilePreviewScreen() = default;

// The busy flag is set before the coroutine is spawned, so a second click on either button returns
// at the guard instead of opening a second dialog.
void FilePreviewScreen::download() {
  if (!item_.s3Object || downloading_) return;
  setDownloading(true);
  platform::spawn(scope_, saving(this, scope_.token(), item_));
}

// Static, because the work can end after the screen is gone: `self` is used after the co_await
// just where `alive` has been checked since.
platform::Future<void> FilePreviewScreen::saving(FilePreviewScreen* self, platform::CancellationToken alive,
                                                 FilePreviewItem item) {
  // The inner coroutine turns a missing selector into a failed future, so it takes the same path
  // as a failed save: toast, then button on again. The lambda captures nothing; its arguments live
  // in the coroutine's frame and outlast the temporary closure.
  platform::Future<std::optional<std::string>> asking =
      [](std::shared_ptr<tessarel::S3Object> object, std::string name) -> platform::Future<std::optional<std::string>> {
    platform::FileSelectorClient* selector = tessarel::InstalledFileSelector::get();
    if (!selector) throw std::runtime_error("No file dialog is available");
    platform::Future<std::optional<std::string>> saving =
        saveS3ObjectWithDialog(*selector, std::move(object), std::move(name));
    co_return co_await saving;
  }(item.s3Object, item.name);
  if (const std::exception_ptr failure = co_await platform::failureOf(asking, platform::Cancellation::returned)) {
    if (platform::isCancellation(failure)) co_return;
    const std::string error = tessarel::errorText(failure);
    // Logged before the token is checked, so a failure leaves a trace even when the screen has
    // closed and no toast can show.
    tessarel::logError("File preview download failed: " + error);
    if (alive.isCancelled()) co_return;
    showErrorToast(*self, "Save failed: " + error);
  } else {
    if (alive.isCancelled()) co_return;
    // An empty result means the dialog was dismissed, which gets no toast.
    if (asking.get()) showSuccessToast(*self, "Saved " + item.name);
  }
  if (!alive.isCancelled()) self->setDownloading(false);
}

void FilePreviewScreen::setDownloading(bool downloading) {
  downloading_ = downloading;
  download_->set_sensitive(item_.s3Object && !downloading);
  downloadIcon_->set_visible(!downloading);
  downloadSpinner_->set_visible(downloading);
  if (downloading) {
    downloadSpinner_->start();
  } else {
    downloadSpinner_->stop();
  }
  body_->setDownloading(downloading);
}

}  // namespace cadix
