/*
 * Shows a PDF badge at once, then replaces it with whatever the render of the document yields.
 * Each run has its own cancellation scope, and a coroutine awaits the shared persistence service
 * before touching the widget. Content changes pass through one function that keeps a single child
 * in the box.
 */
#include "app/widgets/files/persisted_pdf_thumbnail.h"

#include <gtkmm/widget.h>

#include <utility>

#include "app/services/pdf_thumbnail_persistence.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/files/file_icon_badge.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr int kBadgeSize = 44;

// A null object and one without an id both give an empty string, so they compare as equal in
// `update`.
std::string idOf(const std::shared_ptr<S3Object>& object) { return object ? object->id.value_or("") : ""; }

// The red PDF badge: shown while nothing else can be, a drawing's card too while its rendition renders.
Gtk::Widget* makeBadge() {
  // Each call makes a new widget, since a GTK widget can have only one parent. The function itself
  // also serves as the builder of the error view.
  return Gtk::make_managed<FileIconBadge>(FileTypeUtils::fileTypeIcon(SupportedFileType::pdf),
                                          FileTypeUtils::fileTypeColor(SupportedFileType::pdf), kBadgeSize);
}

}  // namespace

PersistedPdfThumbnail::PersistedPdfThumbnail(AssessmentFile file, std::shared_ptr<S3Object> document)
    : DecoratedBox(BoxDecoration{}), file_(std::move(file)), document_(std::move(document)) {
  set_name("persisted_pdf_thumbnail");
  set_hexpand(true);
  set_vexpand(true);
  // The base class starts with an empty decoration; the background colour comes from here and
  // follows theme changes.
  followScreenTheme(*this, [this](const ThemeData& theme) {
    setDecoration(BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest});
  });
  // The placeholder goes in before the run starts, so a result that is ready at once replaces the
  // badge and isn't covered by it.
  showPlaceholder();
  start();
}

void PersistedPdfThumbnail::update(AssessmentFile file, std::shared_ptr<S3Object> document) {
  // The comparison has to come before the moves below, which overwrite the old ids. With equal ids
  // the newer objects are still stored, but the picture and a running render stay as they are.
  const bool same = file.id == file_.id && idOf(document) == idOf(document_);
  file_ = std::move(file);
  document_ = std::move(document);
  if (same) return;
  // Cleared so that `persistedThumbnail()` doesn't report the previous file's thumbnail while the
  // new one renders.
  persisted_ = nullptr;
  showPlaceholder();
  start();
}

void PersistedPdfThumbnail::start() {
  // Replacing the scope ends the previous run's claim on this widget, so a late result for the old
  // file is not shown.
  run_ = std::make_unique<platform::CancellationScope>();
  platform::spawn(*run_, follow(run_->token(), this, file_.id.value_or(""), document_));
}

platform::Future<void> PersistedPdfThumbnail::follow(platform::CancellationToken token, PersistedPdfThumbnail* self,
                                                     std::string fileId, std::shared_ptr<S3Object> document) {
  // The render and the persisting run on when the view goes: only what is shown here depends on it.
  platform::Future<PdfThumbnailPersistence::Result> running =
      PdfThumbnailPersistence::renderAndPersist(std::move(fileId), std::move(document));
  PdfThumbnailPersistence::Result result = co_await running;
  // `self` is a raw pointer that may dangle once the run is cancelled, so the token, held by value
  // in the coroutine, is read before any use of it.
  if (token.isCancelled()) co_return;
  // The stored thumbnail wins when both are there. A render that could not be stored is shown from
  // its bytes, and with neither the badge stays.
  if (result.persisted) {
    // Stored first, because `showPersisted` reads the member.
    self->persisted_ = std::move(result.persisted);
    self->showPersisted();
  } else if (result.rendered) {
    self->showRendered(std::move(result.rendered));
  }
}

void PersistedPdfThumbnail::showPlaceholder() {
  Gtk::Widget* badge = makeBadge();
  badge->set_name("persisted_pdf_thumbnail_placeholder");
  replaceContent(badge);
}

void PersistedPdfThumbnail::showRendered(std::shared_ptr<const std::vector<std::uint8_t>> png) {
  auto* picture = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
      .bytes = std::move(png), .fit = PictureFit::cover, .placeholder = makeBadge(), .errorViewBuilder = makeBadge});
  picture->set_name("persisted_pdf_thumbnail_rendered");
  replaceContent(picture);
}

void PersistedPdfThumbnail::showPersisted() {
  auto* picture = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
      .s3Object = persisted_, .fit = PictureFit::cover, .placeholder = makeBadge(), .errorViewBuilder = makeBadge});
  picture->set_name("file_grid_persisted_thumb_" + idOf(persisted_));
  replaceContent(picture);
}

void PersistedPdfThumbnail::replaceContent(Gtk::Widget* content) {
  // `content_` is a plain pointer to the managed child, so the old child is discarded before the
  // pointer is overwritten.
  if (content_ != nullptr) discardChild(*this, *content_);
  content_ = content;
  pack_start(*content_, Gtk::PACK_EXPAND_WIDGET);
  content_->show_all();
}

Gtk::Widget* tessarelPersistingPdfThumbnailBuilder(Gtk::Widget& /*context*/, const AssessmentFile& file) {
  std::shared_ptr<S3Object> document = PdfThumbnailPersistence::renderableDocument(file);
  if (!document) return nullptr;
  // The widget takes its own copy of the file, so the caller's reference need not outlive this
  // call.
  return Gtk::make_managed<PersistedPdfThumbnail>(file, std::move(document));
}

}  // namespace tessarel
