#include "shared/src/widgets/files/cached_s3_image.h"

#include <algorithm>
#include <cmath>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/widgets/brand_logo_image.h"

namespace tessarel {

namespace {

constexpr const char* kPlaceholderPage = "placeholder";
constexpr const char* kPicturePage = "picture";
constexpr const char* kErrorPage = "error";

struct DecodeInput {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  int edge = 0;
};

}  // namespace

Glib::RefPtr<Gdk::Pixbuf> decodeImageAtEdge(const std::vector<std::uint8_t>& bytes, int edge) {
  Glib::RefPtr<Gdk::Pixbuf> picture = decodeImageBytes(bytes);
  const int longer = std::max(picture->get_width(), picture->get_height());
  if (edge <= 0 || longer <= edge) return picture;
  const double scale = static_cast<double>(edge) / longer;
  return picture->scale_simple(std::max(1, static_cast<int>(std::lround(picture->get_width() * scale))),
                               std::max(1, static_cast<int>(std::lround(picture->get_height() * scale))),
                               Gdk::INTERP_BILINEAR);
}

CachedS3Image::CachedS3Image(std::shared_ptr<S3Object> object, PictureFit fit, Gtk::Widget* placeholder,
                             Gtk::Widget* errorView, int decodeEdge)
    : fit_(fit) {
  set_name("cached_s3_image");
  add(*placeholder, kPlaceholderPage);
  add(area_, kPicturePage);
  add(*errorView, kErrorPage);
  set_visible_child(kPlaceholderPage);
  area_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const PaintRect box{0, 0, static_cast<double>(area_.get_allocated_width()),
                        static_cast<double>(area_.get_allocated_height())};
    cr->save();
    cr->rectangle(box.x, box.y, box.width, box.height);
    cr->clip();
    paintFittedPicture(cr, picture_, box, fit_);
    cr->restore();
    return true;
  });
  show_all_children();
  if (!object) {
    phase_ = Phase::empty;
    return;
  }
  platform::spawn(scope_, load(std::move(object), decodeEdge * std::max(1, get_scale_factor())));
}

CachedS3Image::~CachedS3Image() = default;

platform::Future<void> CachedS3Image::load(std::shared_ptr<S3Object> object, int decodeEdge) {
  const platform::CancellationToken gone = scope_.token();
  CachedS3Image* self = this;
  Glib::RefPtr<Gdk::Pixbuf> picture;
  try {
    platform::Future<std::shared_ptr<const S3ObjectLoader::Bytes>> loading = S3ObjectLoader::getBinary(object);
    std::shared_ptr<const S3ObjectLoader::Bytes> bytes = co_await loading;
    if (gone.isCancelled()) co_return;
    platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding =
        platform::runOnWorker([](const DecodeInput& input) { return decodeImageAtEdge(*input.bytes, input.edge); },
                              DecodeInput{std::move(bytes), decodeEdge});
    picture = co_await decoding;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    // The loader has logged a failed download; a picture that does not decode shows the error view alone.
  }
  if (gone.isCancelled()) co_return;
  self->picture_ = picture;
  self->setPhase(picture ? Phase::shown : Phase::failed);
}

void CachedS3Image::setPhase(Phase phase) {
  phase_ = phase;
  set_visible_child(phase == Phase::shown ? kPicturePage : phase == Phase::failed ? kErrorPage : kPlaceholderPage);
  area_.queue_draw();
  if (onPhaseChanged) onPhaseChanged();
}

}  // namespace tessarel
