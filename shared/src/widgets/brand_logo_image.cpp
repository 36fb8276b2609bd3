#include "shared/src/widgets/brand_logo_image.h"

#include <gdkmm/pixbufloader.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/async/worker.h"
#include "shared/src/widgets/brand_logo_service.h"

namespace tessarel {

Glib::RefPtr<Gdk::Pixbuf> decodeImageBytes(const std::vector<std::uint8_t>& bytes) {
  // The header's size arrives before the pixels: the bytes go in by chunks, so that an image past the bound is
  // refused before its pixels are decoded.
  constexpr std::size_t kChunk = 64 * 1024;
  Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create();
  std::optional<std::pair<int, int>> tooLarge;
  Gdk::PixbufLoader* raw = loader.get();
  loader->signal_size_prepared().connect([&tooLarge, raw](int width, int height) {
    if (static_cast<double>(width) * height <= kMaxDecodedImagePixels) return;
    tooLarge.emplace(width, height);
    // A size of 0 makes the decoder stop before it allocates the pixels.
    raw->set_size(0, 0);
  });
  std::optional<std::string> failure;
  try {
    for (std::size_t at = 0; at < bytes.size() && !tooLarge; at += kChunk) {
      loader->write(bytes.data() + at, std::min(kChunk, bytes.size() - at));
    }
  } catch (const Glib::Error& error) {
    failure = error.what();
  }
  // A file shorter than the loader's 4 KiB sniffing buffer reaches the decoder only here.
  try {
    loader->close();
  } catch (const Glib::Error& error) {
    if (!failure) failure = error.what();
  }
  if (tooLarge) {
    throw std::runtime_error("The image is too large: " + std::to_string(tooLarge->first) + " x " +
                             std::to_string(tooLarge->second) + " pixels");
  }
  if (failure) throw std::runtime_error(*failure);
  Glib::RefPtr<Gdk::Pixbuf> image = loader->get_pixbuf();
  if (!image) throw std::runtime_error("The image could not be decoded");
  return image;
}

platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loadBrandLogoImage(std::shared_ptr<BrandLogoService> service,
                                                               std::string url) {
  platform::Future<std::vector<std::uint8_t>> fetching = service->fetchImage(std::move(url));
  std::vector<std::uint8_t> bytes = co_await fetching;
  platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding = platform::runOnWorker(
      [](const std::vector<std::uint8_t>& input) { return decodeImageBytes(input); }, std::move(bytes));
  Glib::RefPtr<Gdk::Pixbuf> image = co_await decoding;
  co_return image;
}

}  // namespace tessarel
