#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/crop_rect.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

// A file the user picked: its name, size and content.
struct PickedLogoFile {
  std::string name;
  std::int64_t size = 0;
  std::vector<std::uint8_t> bytes;
};

// What brand-logo management needs from outside: the backend's brand-logo operations, the guarded file picker, the
// company-logo upload and the loading of stored images. The application implements it over the REST client, the
// file picker and the upload service; tests script it. Every call is asynchronous and fails with the error of the
// operation; failures pass to the caller unchanged. A call given a cancellation token stops with CancelledError once
// it fires, sending nothing more.
class BrandLogoService {
 public:
  virtual ~BrandLogoService() = default;

  // GET "/go-api/user/brand-logos", in the server's order.
  [[nodiscard]] virtual platform::Future<std::vector<BrandLogo>> list() = 0;
  // POST "/go-api/user/brand-logos" with {"name", "imageId"}.
  [[nodiscard]] virtual platform::Future<BrandLogo> create(std::string imageId, std::string name,
                                                           platform::CancellationToken cancellation) = 0;
  // POST "/go-api/user/brand-logos/<id>/crop" with cropBody(rect).
  [[nodiscard]] virtual platform::Future<BrandLogo> crop(CropRect rect, std::string logoId,
                                                         platform::CancellationToken cancellation) = 0;
  // DELETE "/go-api/user/brand-logos/<id>".
  [[nodiscard]] virtual platform::Future<void> remove(std::string logoId) = 0;

  // One image file, or none when the user chose nothing or another picker is open.
  [[nodiscard]] virtual platform::Future<std::optional<PickedLogoFile>> pickImageFile() = 0;
  // Stores the image for the company and gives its stored-file record. Its own checks (type, the 2 MB limit) fail
  // with an error whose text form is "Exception: " and the check's message.
  [[nodiscard]] virtual platform::Future<S3Object> uploadCompanyLogo(PickedLogoFile file, std::string companyId,
                                                                     platform::CancellationToken cancellation) = 0;
  // The bytes of the image at a stored logo's URL.
  [[nodiscard]] virtual platform::Future<std::vector<std::uint8_t>> fetchImage(std::string url) = 0;

  // The crop request's body: {"x": left, "y": top, "width": right - left, "height": bottom - top}.
  [[nodiscard]] static Json cropBody(const CropRect& rect) {
    Json body = Json::object();
    body["x"] = rect.left;
    body["y"] = rect.top;
    body["width"] = rect.right - rect.left;
    body["height"] = rect.bottom - rect.top;
    return body;
  }
};

}  // namespace tessarel
