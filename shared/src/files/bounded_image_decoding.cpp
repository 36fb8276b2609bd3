#include "shared/src/files/bounded_image_decoding.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "shared/src/files/file_bound_error.h"

namespace tessarel {
namespace {

// The header's size arrives before the pixels: the bytes go in by chunks, so that the decoder can be stopped between
// two of them.
constexpr std::size_t kBoundedImageChunk = 16 * 1024;

struct BoundedImageLoaderUnref {
  void operator()(GdkPixbufLoader* loader) const { g_object_unref(loader); }
};

// What one pass of a loader learnt: the declared size, whether it was stopped, and the first error.
struct BoundedImagePass {
  std::optional<ImageHeaderSize> size;
  bool stopped = false;
  std::optional<std::string> failure;
};

using BoundedImageStopAt = bool (*)(ImageHeaderSize);

struct BoundedImageContext {
  BoundedImagePass* pass;
  BoundedImageStopAt stopAt;
};

void boundedImageSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* seen = static_cast<BoundedImageContext*>(data);
  seen->pass->size = ImageHeaderSize{width, height};
  if (!seen->stopAt(*seen->pass->size)) return;
  seen->pass->stopped = true;
  gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// Feeds `bytes` to a new loader; `stopAt` decides, once the size is known, whether to stop before the pixels. A size
// of 0 makes every platform decoder give up before it allocates them.
BoundedImagePass boundedImageFeed(std::span<const std::uint8_t> bytes, BoundedImageStopAt stopAt, GdkPixbuf** decoded) {
  BoundedImagePass pass;
  const std::unique_ptr<GdkPixbufLoader, BoundedImageLoaderUnref> loader(gdk_pixbuf_loader_new());
  BoundedImageContext context{&pass, stopAt};
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(&boundedImageSizePrepared), &context);
  GError* error = nullptr;
  for (std::size_t at = 0; at < bytes.size() && !pass.stopped && !error; at += kBoundedImageChunk) {
    (void)gdk_pixbuf_loader_write(loader.get(), bytes.data() + at, std::min(kBoundedImageChunk, bytes.size() - at),
                                  &error);
  }
  if (error) {
    pass.failure = error->message;
    g_clear_error(&error);
  }
  // A file shorter than the loader's sniffing buffer reaches the decoder only here.
  if (!gdk_pixbuf_loader_close(loader.get(), &error) && !pass.failure) pass.failure = error ? error->message : "";
  g_clear_error(&error);
  if (decoded && !pass.stopped && !pass.failure) {
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    *decoded = pixbuf ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr;
  }
  return pass;
}

bool boundedImageOverPixelBound(ImageHeaderSize size) {
  return static_cast<double>(size.width) * static_cast<double>(size.height) > kMaxDecodedImagePixels;
}

}  // namespace

ImageHeaderSize readImageHeaderSize(std::span<const std::uint8_t> bytes) {
  const BoundedImagePass pass = boundedImageFeed(
      bytes, [](ImageHeaderSize) { return true; }, nullptr);
  if (!pass.size) throw std::runtime_error(pass.failure && !pass.failure->empty() ? *pass.failure : "No image size");
  if (pass.size->width <= 0 || pass.size->height <= 0) throw std::runtime_error("The image has no size");
  return *pass.size;
}

void refuseImageOverPixelBound(ImageHeaderSize size) {
  if (!boundedImageOverPixelBound(size)) return;
  throw FileBoundError("The image is too large: " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                       " pixels");
}

GdkPixbuf* decodeBoundedImage(std::span<const std::uint8_t> bytes) {
  GdkPixbuf* decoded = nullptr;
  const BoundedImagePass pass = boundedImageFeed(bytes, &boundedImageOverPixelBound, &decoded);
  if (pass.stopped) refuseImageOverPixelBound(*pass.size);
  if (pass.failure) {
    if (decoded) g_object_unref(decoded);
    throw std::runtime_error(pass.failure->empty() ? "The image could not be decoded" : *pass.failure);
  }
  if (!decoded) throw std::runtime_error("The image could not be decoded");
  return decoded;
}

}  // namespace tessarel
