/*
 * Chains two awaited steps: the service fetches the bytes, then a worker decodes them, so that
 * decoding does not block the awaiting thread.
 */
#include "shared/src/widgets/brand_logo_image.h"

#include <utility>

#include "platform/async/worker.h"
#include "shared/src/services/brand_logos/brand_logo_service.h"

namespace tessarel {

Glib::RefPtr<Gdk::Pixbuf> decodeImageBytes(const std::vector<std::uint8_t>& bytes) {
  return Glib::wrap(decodeBoundedImage(bytes));
}

platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loadBrandLogoImage(std::shared_ptr<BrandLogoService> service,
                                                               std::string url) {
  // `service` is taken by value, so the coroutine keeps it alive until the fetch has finished.
  platform::Future<std::vector<std::uint8_t>> fetching = service->fetchImage(std::move(url));
  std::vector<std::uint8_t> bytes = co_await fetching;
  platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding = platform::runOnWorker(
      [](const std::vector<std::uint8_t>& input) { return decodeImageBytes(input); }, std::move(bytes));
  Glib::RefPtr<Gdk::Pixbuf> image = co_await decoding;
  co_return image;
}

}  // namespace tessarel
