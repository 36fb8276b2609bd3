#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairomm/surface.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/fitted_picture.h"

namespace tessarel {

class S3Object;

// A picture whose encoded bytes are given or live in object storage, shared through SharedS3ImageCache: bytes that
// are given win and never touch the cache or storage; a stored object is shown from the cache, else fetched once
// (S3ObjectLoader) and stored there. While there is nothing it shows the placeholder, while fetching the placeholder
// (or a loading tile), after a failure the error view (or an error tile), logging "Error loading S3 image: ..." or,
// for bytes that are no image, "Error displaying image: ...". Decoding runs on the worker pool; the previous picture
// stays until the next one is decoded. Main loop only; a fetch or decode that ends after the view went changes
// nothing and stores nothing.
//
// Widget names: "cached_s3_image", "cached_s3_image_picture", "cached_s3_image_placeholder",
// "cached_s3_image_loading", "cached_s3_image_error".
class CachedS3Image : public Gtk::Stack {
 public:
  using Bytes = std::vector<std::uint8_t>;

  struct Options {
    std::shared_ptr<S3Object> s3Object;
    std::shared_ptr<const Bytes> bytes;
    std::optional<double> width;
    std::optional<double> height;
    PictureFit fit = PictureFit::cover;
    // A managed widget shown in place of the default placeholder tile; the view owns it from here.
    Gtk::Widget* placeholder = nullptr;
    // Makes the managed error view, in place of the default error tile, when a failure first shows it: a page of tiles
    // then builds none.
    std::function<Gtk::Widget*()> errorViewBuilder;
    BorderRadius borderRadius;
    // Positive: the picture is scaled on the worker so that its longer side is at most this many device pixels, so
    // drawing a small tile never scales a full photo.
    int decodeEdge = 0;
    // Called after the shown page has changed (a picture decoded, a failure, the placeholder).
    std::function<void()> onChanged;
  };

  explicit CachedS3Image(Options options);
  ~CachedS3Image() override;

  // New bytes load at once; the same bytes with another object id drop the old object's cache entry and load; the
  // same bytes and id change nothing. A placeholder given here replaces the one before, and the error view is made
  // afresh when next shown.
  void update(Options options);

  [[nodiscard]] bool isLoading() const { return isLoading_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  [[nodiscard]] const std::shared_ptr<const Bytes>& imageBytes() const { return imageBytes_; }
  [[nodiscard]] const std::string& loadedKey() const { return loadedKey_; }
  // The decoded picture shown, or null.
  [[nodiscard]] const Glib::RefPtr<Gdk::Pixbuf>& picture() const { return picture_; }

 private:
  class Picture : public Gtk::DrawingArea {
   public:
    // Windowless: it only paints, and a page of tiles then realizes no window for each picture.
    explicit Picture(CachedS3Image& owner) : owner_(owner) { set_has_window(false); }

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

   private:
    CachedS3Image& owner_;
    // The picture as last painted at this size: scrolling repaints it as it is, not scaled afresh each frame.
    Cairo::RefPtr<Cairo::ImageSurface> painted_;
    Glib::RefPtr<Gdk::Pixbuf> paintedFrom_;
    int paintedWidth_ = 0;
    int paintedHeight_ = 0;
    int paintedScale_ = 0;
  };

  void adoptViews();
  // The default loading tile, or the error view, made when first shown.
  [[nodiscard]] Gtk::Widget& loadingView();
  [[nodiscard]] Gtk::Widget& errorView();
  [[nodiscard]] Gtk::Widget* defaultTile(const char* name, Color fill, bool spinning, char32_t lineIcon = 0) const;
  void loadImage();
  static platform::Future<void> fetch(CachedS3Image* self, platform::CancellationToken token,
                                      std::shared_ptr<S3Object> object, std::string key);
  static platform::Future<void> decode(CachedS3Image* self, platform::CancellationToken token,
                                       std::shared_ptr<const Bytes> bytes);
  void showState();
  void showPage();

  Options options_;
  std::shared_ptr<const Bytes> imageBytes_;
  bool isLoading_ = false;
  std::optional<std::string> error_;
  std::string loadedKey_;
  Glib::RefPtr<Gdk::Pixbuf> picture_;
  // The bytes the picture was decoded from.
  std::shared_ptr<const Bytes> decodedBytes_;
  std::shared_ptr<const Bytes> decodingBytes_;
  bool decodeFailed_ = false;
  Picture pictureArea_{*this};
  Gtk::Widget* placeholder_ = nullptr;
  // A given placeholder stands for the loading view too.
  bool placeholderGiven_ = false;
  Gtk::Widget* loading_ = nullptr;
  Gtk::Widget* errorView_ = nullptr;
  // Fetches and decodes of the shown inputs; new inputs cancel them.
  std::unique_ptr<platform::CancellationScope> scope_;
};

// Decodes `bytes` and, for a positive `edge`, scales the picture down so that its longer side is at most `edge`.
// Throws std::runtime_error for bytes that are no image. Safe on a worker thread.
[[nodiscard]] Glib::RefPtr<Gdk::Pixbuf> decodeImageAtEdge(const std::vector<std::uint8_t>& bytes, int edge);

}  // namespace tessarel
