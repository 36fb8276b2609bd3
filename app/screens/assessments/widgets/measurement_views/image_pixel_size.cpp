#include "app/screens/assessments/widgets/measurement_views/image_pixel_size.h"

#include <gdkmm/pixbufloader.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tessarel {

namespace {

constexpr std::size_t kChunk = 16 * 1024;

}  // namespace

Size2D readImagePixelSize(const std::vector<std::uint8_t>& bytes) {
  std::optional<Size2D> size;
  try {
    Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create();
    Gdk::PixbufLoader* raw = loader.get();
    loader->signal_size_prepared().connect([&size, raw](int width, int height) {
      size = Size2D{static_cast<double>(width), static_cast<double>(height)};
      // Closing decodes what the loader holds; asked for the smallest picture, a JPEG decodes at an eighth.
      raw->set_size(1, 1);
    });
    for (std::size_t offset = 0; offset < bytes.size() && !size; offset += kChunk) {
      loader->write(bytes.data() + offset, std::min(kChunk, bytes.size() - offset));
    }
    try {
      loader->close();
    } catch (const Glib::Error&) {
      // Closing a loader that was given only the header reports the missing rest; the size is what was asked.
      if (!size) throw;
    }
  } catch (const Glib::Error& error) {
    throw std::runtime_error(error.what());
  }
  if (!size || !(size->width > 0) || !(size->height > 0)) throw std::runtime_error("The image has no size");
  return *size;
}

}  // namespace tessarel
