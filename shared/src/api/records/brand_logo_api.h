#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/models/brand_logo.h"

namespace tessarel {

// The backend's collection "/go-api/user/brand-logos", through the signed-in user's client of the global provider
// container (StateError "Global provider container not initialized. ..." without one). HTTP failures arrive as
// ApiError; nothing is caught or logged here. A call given a cancellation token stops with CancelledError once it
// fires, sending nothing more.
class BrandLogoApi {
 public:
  BrandLogoApi() = delete;

  // GET: the logos in the server's order. An empty or null answer is no logo; elements that are not objects are
  // skipped; any answer but an array or null is a JsonTypeError.
  [[nodiscard]] static platform::Future<std::vector<BrandLogo>> list();
  // POST {"name", "imageId"}, where `imageId` is the stored-file record holding the image.
  [[nodiscard]] static platform::Future<BrandLogo> create(std::string imageId, std::string name,
                                                          platform::CancellationToken cancellation = {});
  // POST "<id>/crop" with the rectangle in fractions of the image (whole image: 0, 0, 1, 1) as {"x": left,
  // "y": top, "width": right - left, "height": bottom - top}.
  [[nodiscard]] static platform::Future<BrandLogo> crop(double left, double top, double right, double bottom,
                                                        std::string logoId,
                                                        platform::CancellationToken cancellation = {});
  // DELETE "<id>".
  [[nodiscard]] static platform::Future<void> delete_(std::string logoId);

  // The largest logo image read; a longer answer fails without being read further.
  static constexpr std::size_t kMaxImageBytes = std::size_t{8} * 1024 * 1024;
  // GET of a stored logo's image, which carries no credential (its URL is signed by the store or public), so it goes
  // unsigned and needs no client. ArgumentError for a URL that is not http or https; ApiError "HTTP_<status>" for
  // an answer that is no 2xx.
  [[nodiscard]] static platform::Future<std::vector<std::uint8_t>> fetchImage(std::string url);
};

}  // namespace tessarel
