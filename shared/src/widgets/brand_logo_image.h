#pragma once

#include <gdkmm/pixbuf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/bounded_image_decoding.h"

namespace tessarel {

class BrandLogoService;

// Decodes image bytes (PNG, JPEG, GIF, WebP, SVG as the platform reads them) as decodeBoundedImage does; throws
// std::runtime_error when they are no image, FileBoundError when larger than kMaxDecodedImagePixels. Safe on a
// worker thread.
[[nodiscard]] Glib::RefPtr<Gdk::Pixbuf> decodeImageBytes(const std::vector<std::uint8_t>& bytes);

// Fetches a stored logo image through the service and decodes it on a worker.
[[nodiscard]] platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loadBrandLogoImage(std::shared_ptr<BrandLogoService> service,
                                                                             std::string url);

}  // namespace tessarel
