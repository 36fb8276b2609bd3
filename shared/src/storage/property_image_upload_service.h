#pragma once

#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

class Property;
class S3Object;

// Adds a photo to a property. Stateless; main loop only.
class PropertyImageUploadService {
 public:
  static constexpr const char* kErrorCode = "PROPERTY_IMAGE_UPLOAD_ERROR";

  // Stores the photo by hash with a record (no extension: image/jpeg), POSTs {"image": {"id"}} to
  // "/go-api/properties/<id>/images" and appends the record to the property's images. Fails with ApiError "Failed
  // to upload property image: " ... (kErrorCode); when only the link failed the property is unchanged. Once
  // `cancellation` fires it stops with CancelledError, unwrapped.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> uploadPropertyImage(
      PlatformFile file, std::shared_ptr<Property> property, platform::CancellationToken cancellation = {});
};

}  // namespace tessarel
