/*
 * Shows one picture in a Gtk::Stack whose pages are the picture area, a placeholder, a loading
 * view and an error view. The constructor and update() both end in loadImage(), which takes the
 * given bytes, a cache hit or a spawned fetch(), and then calls showState(). showPage() picks the
 * page from the state fields and spawns decode() when the current bytes are not the ones last
 * decoded; decode() comes back through showState(). Both coroutines hold a raw pointer to the view
 * and must look at their token after each wait before they touch it. DecodedHandoff, shared by all
 * views, spreads finished decodes over several frames.
 */
#include "shared/src/widgets/files/cached_s3_image.h"

#include <gdkmm/general.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/line_icon.h"

namespace tessarel {
namespace {

// A default view's box in `fill`; its glyph is a line-icon label above it.
class Tile : public Gtk::DrawingArea {
 public:
  explicit Tile(Color fill) : fill_(fill) { set_has_window(false); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    setColorSource(cr, fill_);
    cr->paint();
    return true;
  }

 private:
  Color fill_;
};

// The line-icon font's picture glyph on the placeholder, and its crossed-out picture on the error view.
constexpr char32_t kImageGlyph = U'\uE0F6';
constexpr char32_t kImageOffGlyph = U'\uE1C0';

// A box in `fill` with the glyph `lineIcon` (none for 0) centred, 30 % of the width wide (40 without a width).
Gtk::Widget* makeDefaultTile(const char* name, Color fill, std::optional<double> width, bool spinning,
                             char32_t lineIcon) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->set_name(name);
  overlay->add(*Gtk::make_managed<Tile>(fill));
  if (lineIcon != 0) {
    // A width of 100 gives a 30 px glyph. A width of 2 would give 0.6, which the lower bound
    // raises to 1.
    Gtk::Label* glyph =
        makeLineIcon(lineIcon, static_cast<int>(width ? std::max(1.0, *width * 0.3) : 40.0), scheme.onSurfaceVariant);
    glyph->set_name(std::string(name) + "_glyph");
    glyph->set_halign(Gtk::ALIGN_CENTER);
    glyph->set_valign(Gtk::ALIGN_CENTER);
    overlay->add_overlay(*glyph);
  }
  if (spinning) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(20, 20);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    overlay->add_overlay(*spinner);
  }
  return overlay;
}

// Pictures decoded together reach their views a few per frame: the first few of a frame at once, the rest each
// batch after the frame before it, so that a page of photos finishing together does not hold the loop with all their
// layouts in one turn.
class DecodedHandoff {
 public:
  static platform::Future<void> turn() {
    // Made on first use and never deleted, so the queue and the scope behind its callbacks do not
    // end with any one view.
    static auto* handoff = new DecodedHandoff;
    return handoff->wait();
  }

 private:
  static constexpr int kPerFrame = 4;

  platform::Future<void> wait() {
    // Someone already waiting keeps a newcomer out of the fast path, so turns go in order of
    // arrival. With ten pictures finishing in one frame, four pass at once, four after the next
    // frame and two after the one following.
    if (waiting_.empty() && handed_ < kPerFrame) {
      ++handed_;
      schedule();
      return platform::Future<void>::ready();
    }
    waiting_.emplace_back();
    platform::Future<void> turn = waiting_.back().future();
    schedule();
    return turn;
  }
  void schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    platform::runAfterFrame(scope_, [this] {
      // Cleared first, because schedule() returns early while the flag is set and the chain could
      // not continue from in here.
      scheduled_ = false;
      handed_ = 0;
      while (handed_ < kPerFrame && !waiting_.empty()) {
        // The completer leaves the queue before it is completed, so that code resumed by
        // complete() can call wait() and find the queue and the count in order.
        const platform::Completer<void> next = std::move(waiting_.front());
        waiting_.pop_front();
        ++handed_;
        next.complete();
      }
      // A frame that handed something over arms one more callback, which resets the count. A frame
      // that handed over nothing ends the chain, so no callbacks run while no pictures arrive.
      if (handed_ > 0) schedule();
    });
  }

  std::deque<platform::Completer<void>> waiting_;
  // Handed over since the last frame.
  int handed_ = 0;
  bool scheduled_ = false;
  platform::CancellationScope scope_;
};

// What a decode takes to the worker. Sharing ownership of the bytes keeps the array alive there
// even if the view drops it meanwhile.
struct DecodeInput {
  std::shared_ptr<const CachedS3Image::Bytes> bytes;
  int edge = 0;
};

}  // namespace

Glib::RefPtr<Gdk::Pixbuf> decodeImageAtEdge(const std::vector<std::uint8_t>& bytes, int edge) {
  Glib::RefPtr<Gdk::Pixbuf> picture = decodeImageBytes(bytes);
  const int longer = std::max(picture->get_width(), picture->get_height());
  // Pictures are never enlarged: an edge of 0 or less, or one the picture already fits, returns it
  // as decoded.
  if (edge <= 0 || longer <= edge) return picture;
  const double scale = static_cast<double>(edge) / longer;
  // With an edge of 400, a 4000 x 3000 picture becomes 400 x 300. The lower bound matters for thin
  // ones: at 4000 x 1 the height would round from 0.1 to 0, which is no valid pixbuf size.
  return picture->scale_simple(std::max(1, static_cast<int>(std::lround(picture->get_width() * scale))),
                               std::max(1, static_cast<int>(std::lround(picture->get_height() * scale))),
                               Gdk::INTERP_BILINEAR);
}

// Renders the fitted picture into a surface of its own and copies that on later draws. The surface
// is rendered again when the picture, the allocated size or the scale factor differs from the last
// time.
bool CachedS3Image::Picture::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  const int scale = std::max(1, get_scale_factor());
  if (!owner_.picture_ || width <= 0 || height <= 0) return true;
  if (!painted_ || paintedFrom_ != owner_.picture_ || paintedWidth_ != width || paintedHeight_ != height ||
      paintedScale_ != scale) {
    // The surface is counted in device pixels: a 100 x 80 area at scale 2 gets 200 x 160 of them.
    // The device scale set on it lets the drawing below go on in widget units.
    painted_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width * scale, height * scale);
    cairo_surface_set_device_scale(painted_->cobj(), scale, scale);
    auto paint = Cairo::Context::create(painted_);
    const PaintRect box{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (owner_.options_.borderRadius != BorderRadius{}) {
      roundedRectanglePath(paint, box, owner_.options_.borderRadius);
      paint->clip();
    }
    paintFittedPicture(paint, owner_.picture_, box, owner_.options_.fit);
    paintedFrom_ = owner_.picture_;
    paintedWidth_ = width;
    paintedHeight_ = height;
    paintedScale_ = scale;
  }
  cr->set_source(painted_, 0, 0);
  cr->paint();
  return true;
}

// adoptViews() must come before loadImage(), because showPage() dereferences placeholder_.
CachedS3Image::CachedS3Image(Options options) : options_(std::move(options)) {
  set_name("cached_s3_image");
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pictureArea_.set_name("cached_s3_image_picture");
  add(pictureArea_, "picture");
  adoptViews();
  loadImage();
}

CachedS3Image::~CachedS3Image() {
  // fetch() and decode() may still be waiting with a pointer to this view; the cancelled token is
  // what makes them return without using it.
  if (scope_) scope_->cancel();
}

Gtk::Widget* CachedS3Image::defaultTile(const char* name, Color fill, bool spinning, char32_t lineIcon) const {
  Gtk::Widget* made = makeDefaultTile(name, fill, options_.width, spinning, lineIcon);
  // Fractions are cut off (99.6 asks for 99), and -1 leaves that dimension to the widget's natural
  // size.
  made->set_size_request(options_.width ? static_cast<int>(*options_.width) : -1,
                         options_.height ? static_cast<int>(*options_.height) : -1);
  return made;
}

// Replaces the placeholder and drops the loading and error views, which loadingView() and
// errorView() build again on demand. The visible page may be among those dropped, so a caller has
// to reach showPage() afterwards, as the constructor and update() do.
void CachedS3Image::adoptViews() {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  for (Gtk::Widget** view : {&placeholder_, &loading_, &errorView_}) {
    if (*view) discardChild(*this, **view);
    *view = nullptr;
  }
  placeholderGiven_ = options_.placeholder != nullptr;
  placeholder_ = options_.placeholder
                     ? options_.placeholder
                     : defaultTile("cached_s3_image_placeholder", scheme.surfaceContainerHighest, false, kImageGlyph);
  // The loading and error views wait until they are first shown.
  options_.placeholder = nullptr;
  add(*placeholder_);
  placeholder_->show_all();
  pictureArea_.set_size_request(options_.width ? static_cast<int>(*options_.width) : -1,
                                options_.height ? static_cast<int>(*options_.height) : -1);
  pictureArea_.show();
}

Gtk::Widget& CachedS3Image::loadingView() {
  if (placeholderGiven_) return *placeholder_;
  if (!loading_) {
    loading_ = defaultTile("cached_s3_image_loading",
                           ThemeStyleProvider::currentTheme().colorScheme.surfaceContainerLow, true);
    add(*loading_);
    loading_->show_all();
  }
  return *loading_;
}

Gtk::Widget& CachedS3Image::errorView() {
  if (!errorView_) {
    if (options_.errorViewBuilder) errorView_ = options_.errorViewBuilder();
    // A builder that is not set and one that returns null both end at the default tile.
    if (!errorView_) {
      errorView_ =
          defaultTile("cached_s3_image_error", ThemeStyleProvider::currentTheme().colorScheme.surfaceContainerHighest,
                      false, kImageOffGlyph);
    }
    add(*errorView_);
    errorView_->show_all();
  }
  return *errorView_;
}

void CachedS3Image::update(Options options) {
  // Bytes are compared by pointer, so an equal copy in another array counts as new. What is needed
  // of the old options is read here, before they are overwritten.
  const bool sameBytes = options.bytes == options_.bytes;
  const std::optional<std::string> oldId = options_.s3Object ? options_.s3Object->id : std::nullopt;
  const std::optional<std::string> newId = options.s3Object ? options.s3Object->id : std::nullopt;
  const std::shared_ptr<S3Object> previous = options_.s3Object;
  const bool newPlaceholder = options.placeholder != nullptr;
  options_ = std::move(options);
  if (newPlaceholder) adoptViews();
  if (sameBytes && oldId == newId) {
    pictureArea_.queue_draw();
    showState();
    return;
  }
  if (sameBytes && previous) SharedS3ImageCache::remove(SharedS3ImageCache::keyOf(*previous));
  loadImage();
}

void CachedS3Image::loadImage() {
  // Cancelling before the scope is replaced stops the work begun for the previous inputs from
  // writing its result over the new ones.
  if (scope_) scope_->cancel();
  // Without this reset, showPage() would take the decode just cancelled for one still running and
  // never start another for the same bytes.
  decodingBytes_ = nullptr;
  scope_ = std::make_unique<platform::CancellationScope>();
  if (options_.bytes) {
    imageBytes_ = options_.bytes;
    error_.reset();
    isLoading_ = false;
  } else if (!options_.s3Object) {
    imageBytes_ = nullptr;
    error_.reset();
    isLoading_ = false;
  } else {
    const std::string key = SharedS3ImageCache::keyOf(*options_.s3Object);
    if (key != loadedKey_ || !imageBytes_) {
      if (std::shared_ptr<const Bytes> cached = SharedS3ImageCache::get(key)) {
        imageBytes_ = std::move(cached);
        error_.reset();
        isLoading_ = false;
        loadedKey_ = key;
      } else {
        isLoading_ = true;
        error_.reset();
        platform::spawn(*scope_, fetch(this, scope_->token(), options_.s3Object, key));
      }
    }
  }
  showState();
}

// The token, object and key are taken by value because the coroutine outlives the call that starts
// it, and references could dangle at the first wait.
platform::Future<void> CachedS3Image::fetch(CachedS3Image* self, platform::CancellationToken token,
                                            std::shared_ptr<S3Object> object, std::string key) {
  std::shared_ptr<const Bytes> bytes;
  try {
    platform::Future<std::shared_ptr<const Bytes>> fetching = SharedS3ImageCache::load(std::move(object), token);
    bytes = co_await fetching;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    // A failure that arrives after cancellation is dropped unlogged, before `self` is used, since
    // the view may be gone.
    if (token.isCancelled()) co_return;
    self->error_ = errorText(std::current_exception());
    self->isLoading_ = false;
    logError("Error loading S3 image: " + *self->error_);
    self->showState();
    co_return;
  }
  if (token.isCancelled()) co_return;
  self->imageBytes_ = bytes;
  self->error_.reset();
  self->isLoading_ = false;
  self->loadedKey_ = key;
  self->showState();
}

platform::Future<void> CachedS3Image::decode(CachedS3Image* self, platform::CancellationToken token,
                                             std::shared_ptr<const Bytes> bytes) {
  Glib::RefPtr<Gdk::Pixbuf> picture;
  std::string failure;
  try {
    platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding =
        platform::runOnWorker([](const DecodeInput& input) { return decodeImageAtEdge(*input.bytes, input.edge); },
                              DecodeInput{bytes, self->options_.decodeEdge});
    picture = co_await decoding;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    // co_await is not allowed inside a handler, so the text is kept and a failure waits for its
    // turn below just as a picture does.
    failure = errorText(std::current_exception());
  }
  if (token.isCancelled()) co_return;
  co_await DecodedHandoff::turn();
  // Checked again because the view can go, or take other bytes, while this decode waits for its
  // turn.
  if (token.isCancelled() || bytes != self->imageBytes_) co_return;
  // Recorded for a failure too: showPage() then sees these bytes as settled and shows the error
  // view instead of decoding them again and again.
  self->decodedBytes_ = bytes;
  if (!picture) {
    logError("Error displaying image: " + failure);
    self->decodeFailed_ = true;
  } else {
    self->decodeFailed_ = false;
    self->picture_ = std::move(picture);
    self->pictureArea_.queue_draw();
  }
  self->showState();
}

// onChanged runs after the page is chosen, and on each pass, including one that merely starts a
// decode.
void CachedS3Image::showState() {
  showPage();
  if (options_.onChanged) options_.onChanged();
}

// The order of the tests carries meaning. A failed fetch leaves imageBytes_ at its earlier value,
// so error_ has to be tested before the bytes, or the old picture would hide the failure.
void CachedS3Image::showPage() {
  if (!options_.bytes && !options_.s3Object) {
    set_visible_child(*placeholder_);
  } else if (isLoading_) {
    set_visible_child(loadingView());
  } else if (error_) {
    set_visible_child(errorView());
  } else if (imageBytes_) {
    if (imageBytes_ != decodedBytes_) {
      // The previous picture stays on screen while the new one decodes.
      if (picture_) set_visible_child(pictureArea_);
      // showState() can run several times during one decode; remembering the bytes being decoded
      // keeps it at one decode for them.
      if (decodingBytes_ != imageBytes_) {
        decodingBytes_ = imageBytes_;
        platform::spawn(*scope_, decode(this, scope_->token(), imageBytes_));
      }
      // With no earlier picture, the page visible now, such as the loading tile, stays until
      // decode() calls showState().
      return;
    }
    if (decodeFailed_) {
      set_visible_child(errorView());
    } else {
      set_visible_child(pictureArea_);
    }
  } else {
    set_visible_child(*placeholder_);
  }
}

}  // namespace tessarel
