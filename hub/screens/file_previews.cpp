/*
 * Turns a stored file's bytes into a PDF, image, markdown, HTML or Word preview. Each class builds
 * its toolbar and an empty content box, then starts its loader, whose callback is rebuild(). That
 * method reads the loader's state and fills the content box with a spinner, an error with retry,
 * an empty view or the viewer itself. The PDF preview also keeps a pager in step with its viewer
 * through the viewer's signals, and the image preview puts a decoding step on a worker between the
 * bytes and the canvas.
 */
#include "hub/screens/file_previews.h"

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <utility>

#include "app/widgets/html_summary_view.h"
#include "hub/screens/file_preview_parts.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/pdf/pdf_page_view.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/files/docx_document_view.h"
#include "shared/src/widgets/files/image_canvas.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::SupportedFileType;

// Empties `box` and shows `child` (managed) filling it.
void showIn(Gtk::Box& box, Gtk::Widget* child) {
  // The former child goes here, so a caller holding a raw pointer to it must clear that first, as
  // the PDF and image rebuilds do. The new child needs its own show_all() because it is made after
  // the preview was shown.
  tessarel::discardChildren(box);
  box.pack_start(*child, true, true);
  child->show_all();
}

Gtk::Button* pageButton(const char* name, const char* icon, const std::string& action, std::function<void()> onClick) {
  Gtk::Button* button = tessarel::makeIconButton(*tessarel::makeMaterialIcon(icon, 20), action);
  button->set_name(name);
  button->signal_clicked().connect(std::move(onClick));
  return button;
}

// The markdown of a file: the body at line height 1.6, headings of three sizes in bold, code on the highest
// surface-container colour.
tessarel::MarkdownViewOptions markdownStyle(const tessarel::ThemeData& theme) {
  tessarel::MarkdownViewOptions options;
  options.selectable = true;
  options.body.fontSize = 14;
  options.lineHeight = 1.6;
  // Heading sizes are multiples of the body size: 24.0 / 14 on a body of 14 gives 24, and the next
  // two give 22 and 16. Changing the body size without the divisors would scale the headings too.
  options.headingScale[0] = 24.0 / 14;
  options.headingScale[1] = 22.0 / 14;
  options.headingScale[2] = 16.0 / 14;
  options.headingWeight = 700;
  options.code.background = theme.colorScheme.surfaceContainerHighest;
  options.codeBlock.background = theme.colorScheme.surfaceContainerHighest;
  return options;
}

// Runs off the main loop, so it must not touch a widget. The shared pointer keeps the bytes alive
// for the job even if the preview and its loader go meanwhile.
Glib::RefPtr<Gdk::Pixbuf> decodeJob(std::shared_ptr<const PreviewBytesLoader::Bytes> bytes) {
  return tessarel::decodeImageBytes(*bytes);
}

}  // namespace

// ---- PDF

PdfPreview::PdfPreview(FilePreviewItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), item_(std::move(item)), loader_(PreviewPane::pdf, [this] { rebuild(); }) {
  set_name("file_preview_pdf");
  PreviewZoomControls zoom =
      PreviewZoomControls::make([this] { zoomOut(); }, [this] { zoomIn(); }, [this] { resetZoom(); });
  percent_ = zoom.percent;
  pack_start(*Gtk::make_managed<PreviewToolbar>(item_, SupportedFileType::pdf, previewLabel(PreviewPane::pdf, item_),
                                                zoom.widgets()),
             false, false);
  pack_start(content_, true, true);
  pageBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pageBar_->set_name("file_preview_page_bar");
  pageBar_->set_halign(Gtk::ALIGN_CENTER);
  pageBar_->set_border_width(6);
  previous_ = pageButton("file_preview_previous_page", "chevron_left", "Previous page",
                         [this] { goToPage(pager_.currentPage() - 1); });
  pageText_ = Gtk::make_managed<Gtk::Label>();
  pageText_->set_name("file_preview_page");
  next_ = pageButton("file_preview_next_page", "chevron_right", "Next page",
                     [this] { goToPage(pager_.currentPage() + 1); });
  pageBar_->pack_start(*previous_, false, false);
  pageBar_->pack_start(*pageText_, false, false);
  pageBar_->pack_start(*next_, false, false);
  pack_start(*pageBar_, false, false);
  show_all();
  // Comes last because the load leads to rebuild() and updateBars(), which use the labels and
  // buttons made above. Being after show_all() also matters: updateBars() hides the page bar, and
  // show_all() would bring it back.
  load();
}

PdfPreview::~PdfPreview() = default;

void PdfPreview::load() {
  // The old render error has to go before the load, since rebuild() checks it even when fresh
  // bytes have arrived and would show the error again after "Retry".
  renderError_.reset();
  pager_.reset();
  loader_.load(item_);
}

// Checks the loader first and the render error second, and makes a new viewer on each pass that
// gets beyond both. viewer_ is cleared at the start because showIn() drops the old viewer; while
// it is null, the page and zoom methods do nothing.
void PdfPreview::rebuild() {
  viewer_ = nullptr;
  if (loader_.loading()) {
    showIn(content_, makeLoadingPreview());
  } else if (loader_.error() || !loader_.bytes()) {
    // Bytes that are missing without an error count as a failure too, hence the fallback text.
    showIn(content_, makeErrorPreview(loader_.error().value_or("Failed to load PDF"), [this] { load(); }));
  } else if (renderError_) {
    showIn(content_, makeErrorPreview("Unable to display this PDF", [this] { load(); }));
  } else {
    auto* viewer = Gtk::make_managed<platform::PdfPageView>();
    viewer->set_name("file_preview_pdf_view");
    viewer->signalDocumentOpened().connect([this](int count) {
      // A known page count is what lets the page bar appear: updateBars() keeps it hidden while
      // the count is 0.
      pager_.setPageCount(count);
      updateBars();
    });
    viewer->signalReady().connect([this] {
      // The pager takes over the zoom the viewer has once it is ready, so the percentage matches
      // what is on screen.
      if (viewer_) pager_.setZoom(viewer_->zoom());
      updateBars();
    });
    viewer->signalPageChanged().connect([this](int page) {
      if (pager_.pageReported(page)) updateBars();
    });
    viewer->signalTransformChanged().connect([this] { viewerChanged(); });
    viewer->signalRenderFailed().connect([this](const std::string& error) {
      tessarel::logError("PDF rendering error: " + error, {{"fileId", item_.fileId}, {"stackTrace", ""}});
      // Off the signal's own emission: the viewer that raised it goes with the rebuild.
      platform::runLater(platform::widgetScope(*this), [this, error] {
        renderError_ = error;
        rebuild();
      });
    });
    // Set before open(), so that the signal handlers above find viewer_ in place.
    viewer_ = viewer;
    showIn(content_, viewer);
    // Two files of one name are two documents to the engine: the id keeps them apart.
    viewer->open(platform::PdfDocumentRef{.sourceName = item_.fileId + "/" + item_.name, .bytes = loader_.bytes()},
                 pager_.currentPage());
  }
  updateBars();
}

void PdfPreview::viewerChanged() {
  // Scales reported before the viewer is ready are dropped; the ready signal hands over the zoom
  // instead.
  if (!viewer_ || !viewer_->isReady()) return;
  if (pager_.scaleReported(viewer_->zoom())) updateBars();
}

void PdfPreview::updateBars() {
  percent_->set_text(pager_.percentText());
  // The loader's state is tested as well as the count, so the bar also hides during a load and
  // beside an error view.
  const bool shown = !loader_.loading() && !loader_.error() && !renderError_ && pager_.pageCount() > 0;
  pageBar_->set_visible(shown);
  pageText_->set_text(pager_.pageText());
  previous_->set_sensitive(pager_.canGoBack());
  next_->set_sensitive(pager_.canGoForward());
}

void PdfPreview::goToPage(int index) {
  // A request made before the viewer is ready is dropped before the pager sees it, so the pager
  // does not move to a page the viewer was not asked for.
  if (!viewer_ || !viewer_->isReady()) return;
  const int page = pager_.goToPage(index);
  viewer_->goToPage(page - 1);
  updateBars();
}

void PdfPreview::zoomIn() {
  // The pager works out the target but is not changed here. The viewer zooms and reports its new
  // scale, and viewerChanged() then updates the pager and the percentage.
  if (viewer_ && viewer_->isReady()) viewer_->zoomAboutCentre(pager_.zoomInTarget());
}

void PdfPreview::zoomOut() {
  if (viewer_ && viewer_->isReady()) viewer_->zoomAboutCentre(pager_.zoomOutTarget());
}

void PdfPreview::resetZoom() {
  if (viewer_ && viewer_->isReady()) viewer_->zoomAboutCentre(1.0);
}

// ---- Image

ImagePreview::ImagePreview(FilePreviewItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      item_(std::move(item)),
      loader_(PreviewPane::image, [this] { rebuild(); }) {
  set_name("file_preview_image");
  // The steps read the factor at the click and leave the limits to setZoom(): at kMax, "Zoom in"
  // asks for kMax + kStep and is clamped back to kMax.
  PreviewZoomControls zoom = PreviewZoomControls::make([this] { setZoom(zoom_.factor - tessarel::ImageZoom::kStep); },
                                                       [this] { setZoom(zoom_.factor + tessarel::ImageZoom::kStep); },
                                                       [this] { setZoom(1.0); });
  percent_ = zoom.percent;
  pack_start(*Gtk::make_managed<PreviewToolbar>(item_, SupportedFileType::image, std::nullopt, zoom.widgets()), false,
             false);
  pack_start(content_, true, true);
  show_all();
  load();
}

ImagePreview::~ImagePreview() = default;

void ImagePreview::load() {
  // Without the old picture, rebuild() decodes the newly loaded bytes. zoom_ is left alone, so a
  // retry keeps the chosen zoom.
  image_.reset();
  loader_.load(item_);
}

void ImagePreview::setZoom(double factor) {
  zoom_.factor = std::clamp(factor, tessarel::ImageZoom::kMin, tessarel::ImageZoom::kMax);
  percent_->set_text(zoom_.percentText());
  // With no canvas on screen the factor is still kept, and rebuild() gives it to the canvas it
  // makes.
  if (canvas_) canvas_->setButtonZoom(zoom_.factor);
}

// Runs several times for one picture. Once the bytes are in but image_ is empty, it starts a
// decode, and decode() calls it again with image_ set to reach the canvas. decoding_ keeps a call
// in between from starting a second decode.
void ImagePreview::rebuild() {
  canvas_ = nullptr;
  if (loader_.loading() || decoding_) {
    showIn(content_, makeLoadingPreview());
    return;
  }
  if (loader_.error() || !loader_.bytes()) {
    showIn(content_, makeErrorPreview(loader_.error().value_or("Failed to load image"), [this] { load(); }));
    return;
  }
  if (!image_) {
    decoding_ = true;
    showIn(content_, makeLoadingPreview());
    platform::spawn(scope_, decode(this, scope_.token(), loader_.bytes()));
    return;
  }
  canvas_ = Gtk::make_managed<tessarel::ImageCanvas>();
  canvas_->set_name("file_preview_image_canvas");
  canvas_->setImage(image_);
  canvas_->setButtonZoom(zoom_.factor);
  showIn(content_, canvas_);
}

platform::Future<void> ImagePreview::decode(ImagePreview* self, platform::CancellationToken alive,
                                            std::shared_ptr<const PreviewBytesLoader::Bytes> bytes) {
  platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding = platform::runOnWorker(&decodeJob, std::move(bytes));
  // Stays empty when the job throws, so a failed decode and one that returned no picture share the
  // error branch below.
  Glib::RefPtr<Gdk::Pixbuf> image;
  if (const std::exception_ptr failure = co_await platform::failureOf(decoding, platform::Cancellation::returned)) {
    if (platform::isCancellation(failure)) co_return;
    tessarel::logError("Error loading image preview: " + tessarel::errorText(failure),
                       {{"fileId", self->item_.fileId}, {"stackTrace", ""}});
  } else {
    image = decoding.get();
  }
  if (alive.isCancelled()) co_return;
  // Cleared before either outcome, because rebuild() shows the spinner for as long as it is set.
  self->decoding_ = false;
  if (!image) {
    // Shown directly, not through rebuild(): with bytes present and image_ empty, rebuild() would
    // start the same decode again, without end.
    showIn(self->content_, makeErrorPreview("Failed to load image", [self] { self->load(); }));
    co_return;
  }
  self->image_ = std::move(image);
  self->rebuild();
}

// ---- Markdown

MarkdownPreview::MarkdownPreview(FilePreviewItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      item_(std::move(item)),
      loader_(PreviewPane::markdown, [this] { rebuild(); }) {
  set_name("file_preview_markdown");
  pack_start(*Gtk::make_managed<PreviewToolbar>(item_, SupportedFileType::markdown,
                                                previewLabel(PreviewPane::markdown, item_)),
             false, false);
  pack_start(content_, true, true);
  show_all();
  loader_.load(item_);
}

void MarkdownPreview::rebuild() {
  if (loader_.loading()) {
    showIn(content_, makeLoadingPreview());
  } else if (loader_.error()) {
    showIn(content_, makeErrorPreview(*loader_.error(), [this] { loader_.load(item_); }));
  } else if (!loader_.text() || loader_.text()->empty()) {
    // Just a text of zero length leaves the box bare; a file of blanks still goes to the markdown
    // view.
    tessarel::discardChildren(content_);
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no horizontal scrolling the view is held to the pane's width, and long content scrolls
    // down.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* view = Gtk::make_managed<tessarel::MarkdownView>();
    view->set_name("file_preview_markdown_view");
    view->set_border_width(24);
    // The options hold theme colours for code backgrounds, so they are built again from the theme
    // each time the callback runs.
    tessarel::followScreenTheme(*view,
                                [view](const tessarel::ThemeData& theme) { view->setOptions(markdownStyle(theme)); });
    view->setMarkdownInSlices(*loader_.text());
    scroller->add(*view);
    showIn(content_, scroller);
  }
}

// ---- HTML

HtmlPreview::HtmlPreview(FilePreviewItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      item_(std::move(item)),
      loader_(PreviewPane::html, [this] { rebuild(); }) {
  set_name("file_preview_html");
  pack_start(*Gtk::make_managed<PreviewToolbar>(item_, SupportedFileType::html, previewLabel(PreviewPane::html, item_)),
             false, false);
  pack_start(content_, true, true);
  show_all();
  loader_.load(item_);
}

void HtmlPreview::rebuild() {
  if (loader_.loading()) {
    showIn(content_, makeLoadingPreview());
  } else if (loader_.error()) {
    showIn(content_, makeErrorPreview(*loader_.error(), [this] { loader_.load(item_); }));
  } else if (!loader_.text() || loader_.text()->find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
    // Whitespace counts as empty: for "\n  \n" find_first_not_of() finds nothing and this text
    // shows instead of a blank page.
    showIn(content_, makeEmptyPreview("No content available."));
  } else {
    // Links lead nowhere: the page is a stored file, not a place to browse from.
    auto* view = Gtk::make_managed<tessarel::HtmlSummaryView>(
        tessarel::HtmlSummaryInputs{.text = *loader_.text(), .scrollable = true, .openLink = [](std::string) {
                                      return platform::Future<bool>::ready(false);
                                    }});
    view->set_name("file_preview_html_view");
    showIn(content_, view);
  }
}

// ---- Word

DocxPreview::DocxPreview(FilePreviewItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      item_(std::move(item)),
      loader_(PreviewPane::document, [this] { rebuild(); }) {
  set_name("file_preview_docx");
  pack_start(
      *Gtk::make_managed<PreviewToolbar>(item_, SupportedFileType::docx, previewLabel(PreviewPane::document, item_)),
      false, false);
  pack_start(content_, true, true);
  show_all();
  loader_.load(item_);
}

void DocxPreview::rebuild() {
  if (loader_.loading()) {
    showIn(content_, makeLoadingPreview());
  } else if (loader_.error()) {
    showIn(content_, makeErrorPreview(*loader_.error(), [this] { loader_.load(item_); }));
  } else if (!loader_.bytes() || loader_.bytes()->empty()) {
    // Missing bytes and a file of zero length read the same to the user, and neither reaches the
    // document view.
    showIn(content_, makeEmptyPreview("No document content found"));
  } else {
    showIn(content_, Gtk::make_managed<tessarel::DocxDocumentView>(loader_.bytes()));
  }
}

}  // namespace cadix
