/*
 * Builds a bar and one file viewer around a single item, as a page or as a panel, and runs its
 * download. The viewer's reports of page, page count and sheet names are stored in members first
 * and then sent back through rebuildViewer, which makes the viewer once and afterwards updates it
 * in place. A report equal to the stored value is dropped, so an update that causes the same
 * report again comes to rest. Downloads run as coroutines under scope_ with their own copy of the
 * item.
 */
#include "app/screens/files/file_preview_screen.h"

#include <gtkmm/image.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/utils/safe_file_name.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

// The item's name as a safe file name, else the last "/" segment of its object's key as one.
std::string downloadName(const FileViewerItem& item) {
  // The object is read without a test, so the caller must have one; download() checks it first. A
  // key "a/b/plan.pdf" gives "plan.pdf", and a key without "/" is taken whole.
  const std::string& key = item.s3Object->key;
  const std::size_t slash = key.rfind('/');
  const std::string keyName = safeFileName(slash == std::string::npos ? key : key.substr(slash + 1));
  return safeFileName(item.name.value_or(""), keyName);
}

}  // namespace

FilePreviewScreen::FilePreviewScreen(FileViewerItem item, std::string assessmentId, int pageIndex,
                                     std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      item_(std::move(item)),
      assessmentId_(std::move(assessmentId)),
      page_(pageIndex) {
  set_name(onClose ? "files_preview_panel" : "file_preview_page");
  // The name is shown as the one a download saves under: a peer's line breaks or broken bytes never reach the bar.
  title_.set_text(safeFileName(item_.name.value_or(""), "File preview"));
  // Both branches set it, so the download button below is packed in one place for the panel and
  // the page.
  Gtk::Box* bar = nullptr;
  if (onClose) {
    bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    bar->set_border_width(4);
    close_.set_name("file_preview_close");
    close_.set_relief(Gtk::RELIEF_NONE);
    close_.set_image_from_icon_name("window-close-symbolic");
    nameIconControl(close_, "Close preview");
    // The move empties onClose, so it has to come after the two tests that choose between panel
    // and page.
    close_.signal_clicked().connect(std::move(onClose));
    bar->pack_start(close_, Gtk::PACK_SHRINK);
    title_.set_name("file_preview_title");
    title_.set_ellipsize(Pango::ELLIPSIZE_END);
    title_.set_xalign(0);
    bar->pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*bar, Gtk::PACK_SHRINK);
    bar->show_all();
  } else {
    bar = &pageAppBar(*this, title_, "file_preview",
                      assessmentId_.empty() ? kDashboardLocation : assessmentLocation(assessmentId_));
  }
  download_.set_name("file_preview_download");
  download_.set_tooltip_text("Download");
  download_.set_relief(Gtk::RELIEF_NONE);
  download_.set_image_from_icon_name("document-save-symbolic");
  download_.set_sensitive(item_.s3Object != nullptr);
  download_.signal_clicked().connect([this] { download(); });
  bar->pack_end(download_, Gtk::PACK_SHRINK);
  download_.show_all();
  rebuildViewer();
}

void FilePreviewScreen::rebuildViewer() {
  // A viewer may report while it is being built: the values are recorded and the viewer updated once it is there.
  FileViewer::Options options{
      .assessmentId = assessmentId_,
      .item = item_,
      .selectedPage = page_,
      .onPageChanged =
          [this](int page) {
            // Updating the viewer may make it report the page it was just given; without this test
            // update and report could call each other without end.
            if (page == page_) return;
            page_ = page;
            if (viewer_) rebuildViewer();
          },
      .onTotalPagesChanged = [this](int count) { recordPageCount(count); },
      .onSheetNamesChanged = [this](const std::vector<std::string>& names) { recordSheetNames(names); },
      .onDownload = [this] { download(); },
      .onMeasure = nullptr,
      .markdownMode = FileViewerMarkdownMode::editable,
  };
  ++viewerBuilds_;
  if (viewer_) {
    viewer_->update(std::move(options));
    return;
  }
  auto* viewer = Gtk::make_managed<FileViewer>(std::move(options));
  // Set before the viewer is packed and shown, so a report made from here on reaches it through
  // update().
  viewer_ = viewer;
  pack_start(*viewer_, Gtk::PACK_EXPAND_WIDGET);
  viewer_->show_all();
}

void FilePreviewScreen::recordPageCount(int count) {
  if (count == totalPages_) return;
  totalPages_ = count;
  if (viewer_) rebuildViewer();
}

void FilePreviewScreen::recordSheetNames(const std::vector<std::string>& names) {
  if (names == sheetNames_) return;
  sheetNames_ = names;
  if (viewer_) rebuildViewer();
}

void FilePreviewScreen::download() {
  // The button is insensitive without a stored object, but the viewer's onDownload also leads
  // here, so the test is needed.
  if (!item_.s3Object) return;
  platform::spawn(scope_, runDownload(this, item_, scope_.token()));
}

platform::Future<void> FilePreviewScreen::runDownload(FilePreviewScreen* self, FileViewerItem item,
                                                      platform::CancellationToken token) {
  // The lambda captures nothing: its closure is gone after this statement while the coroutine may
  // still be waiting. Parameters are kept in the coroutine's frame, so the item and token stay
  // valid across each co_await.
  platform::Future<void> attempt = [](FileViewerItem item,
                                      platform::CancellationToken token) -> platform::Future<void> {
    platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(item.s3Object);
    const std::shared_ptr<const S3Object::Bytes> bytes = co_await loading;
    // A cancel during the load ends the work here, before a file dialog opens for a page the user
    // has left.
    if (token.isCancelled()) co_return;
    platform::FileSelectorClient* selector = InstalledFileSelector::get();
    // Thrown inside `attempt`, so it ends in the same toast as a failed load.
    if (!selector) throw std::logic_error("No file selection dialogs are installed");
    platform::Future<bool> saving =
        triggerBrowserDownload(*selector, std::vector<std::uint8_t>(bytes->begin(), bytes->end()), downloadName(item),
                               item.s3Object->contentType.value_or("application/octet-stream"));
    (void)co_await saving;
  }(std::move(item), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // The token is tested before `self` is used, because the screen may be gone once its scope was
  // cancelled.
  if (failure && !token.isCancelled() && !platform::isCancellation(failure)) {
    showErrorToast(*self, "Download failed: " + describeException(failure).text);
  }
}

}  // namespace tessarel
