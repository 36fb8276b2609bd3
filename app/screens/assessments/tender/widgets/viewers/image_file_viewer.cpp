/*
 * Shows a stored image with zoom buttons, moving a Gtk::Stack between loading, picture,
 * undecodable and error pages. load() clears the canvas and spawns run(), which fetches the bytes
 * through the shared cache, decodes them on a worker and hands the pixbuf to the canvas back on
 * the main loop. run() waits twice, and after each wait it checks the token and generation_ before
 * touching a widget. The toolbar is rebuilt on each update(), while zoom_ lives in the viewer and
 * so carries over from one item to the next.
 */
#include "app/screens/assessments/tender/widgets/viewers/image_file_viewer.h"

#include <algorithm>
#include <exception>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_error_state.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

Gtk::Button* iconButton(const char* name, const char* icon, const char* tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, tooltip);
  button->add(*makeMaterialIcon(icon, 18));
  return button;
}

// Runs on a worker thread, so it touches no widget. Taking the shared pointer by value keeps the
// bytes alive even if the viewer goes away during the decoding.
Glib::RefPtr<Gdk::Pixbuf> decodeJob(std::shared_ptr<const ImageFileViewer::Bytes> bytes) {
  return decodeImageBytes(*bytes);
}

}  // namespace

ImageFileViewer::ImageFileViewer(FileViewerItem item, std::function<void()> onMeasure)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), item_(std::move(item)), onMeasure_(std::move(onMeasure)) {
  set_name("image_file_viewer");
  ensureIconFont();
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);

  loadingBox_.set_name("image_file_viewer_loading");
  loadingBox_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  loadingBox_.pack_start(spinner_, Gtk::PACK_SHRINK);
  loadingBox_.pack_start(loadingText_, Gtk::PACK_SHRINK);
  content_.add(loadingBox_, "loading");
  content_.add(canvas_, "image");

  auto* undecodableIcon = Gtk::make_managed<Gtk::Label>();
  auto* errorIcon = Gtk::make_managed<Gtk::Label>();
  undecodable_.set_name("image_file_viewer_undecodable");
  undecodable_.set_valign(Gtk::ALIGN_CENTER);
  undecodable_.pack_start(*undecodableIcon, Gtk::PACK_SHRINK);
  undecodable_.pack_start(*Gtk::make_managed<Gtk::Label>("Unable to display image"), Gtk::PACK_SHRINK);
  content_.add(undecodable_, "undecodable");

  // The retry callback is a plain load(), so a retry takes a new generation and starts again from
  // the fetch. The undecodable page above has just an icon and a label, with no retry.
  buildFileViewerErrorState({.box = error_, .icon = *errorIcon, .text = errorText_, .retry = retry_},
                            "image_file_viewer", false, [this] { load(); });
  content_.add(error_, "error");

  // The icons take their colour from the theme, so their markup is set in this callback rather
  // than once at construction. The captured labels are managed children of the two boxes.
  followScreenTheme(*this, [undecodableIcon, errorIcon](const ThemeData& theme) {
    undecodableIcon->set_markup(materialIconMarkup("error_outline", 48, theme.colorScheme.error));
    errorIcon->set_markup(materialIconMarkup("error_outline", 48, theme.colorScheme.error));
  });
  // The toolbar is built before show_all() so that its buttons are shown with the rest. load()
  // comes last because the stack can switch only to a visible page.
  buildToolbar();
  show_all();
  load();
}

void ImageFileViewer::update(FileViewerItem item, std::function<void()> onMeasure) {
  const bool sameId = item.id == item_.id;
  item_ = std::move(item);
  onMeasure_ = std::move(onMeasure);
  // Rebuilt even when the id is the same, since the name may differ and the measure button exists
  // only while onMeasure_ is set. The picture itself is reloaded only for a new id.
  buildToolbar();
  if (!sameId) load();
}

void ImageFileViewer::buildToolbar() {
  std::vector<Gtk::Widget*> actions;
  if (onMeasure_) {
    Gtk::Button* measure = iconButton("image_file_viewer_measure", "straighten", "Measure");
    measure->set_margin_end(4);
    measure->signal_clicked().connect([this] {
      if (onMeasure_) onMeasure_();
    });
    actions.push_back(measure);
  }
  Gtk::Button* zoomOut = iconButton("image_file_viewer_zoom_out", "zoom_out", "Zoom out");
  zoomOut->signal_clicked().connect([this] {
    zoom_.zoomOut();
    applyZoom();
  });
  actions.push_back(zoomOut);
  // applyZoom() writes through percent_, so each rebuild has to point it at the new toolbar's
  // label before the old toolbar is discarded below. Its text starts from the current zoom, not
  // from a default.
  percent_ = Gtk::make_managed<Gtk::Label>(zoom_.percentText());
  percent_->set_name("image_file_viewer_zoom");
  percent_->set_width_chars(5);
  actions.push_back(percent_);
  Gtk::Button* zoomIn = iconButton("image_file_viewer_zoom_in", "zoom_in", "Zoom in");
  zoomIn->signal_clicked().connect([this] {
    zoom_.zoomIn();
    applyZoom();
  });
  actions.push_back(zoomIn);
  auto* fit = Gtk::make_managed<Gtk::Button>("Fit");
  fit->set_name("image_file_viewer_fit");
  fit->set_margin_start(8);
  fit->signal_clicked().connect([this] {
    zoom_.reset();
    applyZoom();
  });
  actions.push_back(fit);
  discardChildren(toolbarSlot_);
  toolbarSlot_.pack_start(
      *Gtk::make_managed<FileViewerToolbar>(
          FileViewerToolbar::Fields{item_.id, item_.name, "Image", SupportedFileType::image, std::nullopt}, actions),
      Gtk::PACK_SHRINK);
}

// Keeps the label and the canvas in step; the zoom handlers call it after changing zoom_. It needs
// percent_, so buildToolbar() must have run.
void ImageFileViewer::applyZoom() {
  percent_->set_text(zoom_.percentText());
  canvas_.setButtonZoom(zoom_.factor);
}

void ImageFileViewer::load() {
  // Also raised when the item has no stored file, so a fetch still under way for the previous item
  // cannot replace the error shown below.
  const std::uint64_t generation = ++generation_;
  canvas_.setImage({});
  if (!item_.s3Object) {
    showError("No image file attached");
    return;
  }
  loading_ = true;
  spinner_.start();
  content_.set_visible_child("loading");
  platform::spawn(scope_, run(this, scope_.token(), item_, generation));
}

platform::Future<void> ImageFileViewer::run(ImageFileViewer* self, platform::CancellationToken token,
                                            FileViewerItem item, std::uint64_t generation) {
  // load() spawns this coroutine only when s3Object is set, so it is dereferenced here without a
  // test.
  const std::string fileId = item.s3Object->id.value_or("unknown");
  logInfo("Loading image from S3: " + item.s3Object->key);
  // The images of stored files are shared with every other view of them through the process's image cache.
  platform::Future<std::shared_ptr<const Bytes>> fetching = SharedS3ImageCache::load(item.s3Object, token);
  const std::exception_ptr failure = co_await platform::failureOf(fetching, platform::Cancellation::returned);
  // Tested before the failure is looked at, so a cancelled or outdated load logs no error and
  // leaves the page of the current item alone.
  if (platform::isCancellation(failure) || token.isCancelled() || self->generation_ != generation) co_return;
  if (failure) {
    logError("Error loading image: " + errorText(failure), {{"fileId", fileId}, {"stackTrace", ""}});
    self->showError("Failed to load image");
    co_return;
  }
  const std::shared_ptr<const Bytes> bytes = fetching.get();
  logInfo("Image loaded successfully");
  Glib::RefPtr<Gdk::Pixbuf> image;
  try {
    platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding = platform::runOnWorker(&decodeJob, bytes);
    image = co_await decoding;
  } catch (const platform::CancelledError&) {
    // Cancellation ends the load silently. Any other decoding failure leaves image null and leads
    // to the undecodable page, apart from a failed fetch, which gets the error page.
    co_return;
  } catch (...) {
  }
  // Decoding was a second wait, during which update() may have started another load: a picture
  // decoded for generation 3 is dropped once generation_ is 4.
  if (token.isCancelled() || self->generation_ != generation) co_return;
  self->loading_ = false;
  self->spinner_.stop();
  if (!image) {
    self->content_.set_visible_child("undecodable");
    co_return;
  }
  self->canvas_.setImage(image);
  // The zoom survives a reload, so the new picture is given the factor that the toolbar's
  // percentage already shows.
  self->canvas_.setButtonZoom(self->zoom_.factor);
  self->content_.set_visible_child("image");
}

// Ends the loading state for a missing file and for a failed fetch. run() calls it only after its
// generation check, as it would otherwise stop the spinner of a newer load.
void ImageFileViewer::showError(const std::string& text) {
  loading_ = false;
  spinner_.stop();
  errorText_.set_text(text);
  content_.set_visible_child("error");
}

}  // namespace tessarel
