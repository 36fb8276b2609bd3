/*
 * Stores a property photo and then links it to the property through the backend, in that order
 * because the link request carries the stored record's id. The property in memory gets the photo
 * only after the link request has succeeded. Cancellation passes through both layers unchanged,
 * while other failures are reworded on the way out.
 */
#include "shared/src/storage/property_image_upload_service.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/files/error_text.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"

namespace tessarel {
namespace {

using platform::Future;

Future<void> linkPhoto(std::shared_ptr<Property> property, std::shared_ptr<S3Object> photo,
                       platform::CancellationToken cancellation) {
  try {
    Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
    std::shared_ptr<HttpClientWrapper> client = co_await reading;
    // Reading the client takes no token, so a cancellation that fired during that wait is noticed
    // here, before the request goes out.
    cancellation.throwIfCancelled();
    Json body = Json::object();
    body["image"] = Json{{"id", photo->id.value_or("")}};
    Future<HttpResponse> posting = client->post(
        goApiUrl("/go-api/properties/" + platform::encodePathSegment(property->id.value_or("")) + "/images"),
        std::move(body), "addPropertyImage", {}, {}, cancellation);
    (void)co_await posting;
    property->images.push_back(photo);
  } catch (const platform::CancelledError&) {
    // This handler must stay ahead of the catch-all, which would turn the cancellation into a
    // runtime_error and hide it from uploadPropertyImage.
    throw;
  } catch (...) {
    throw std::runtime_error("Failed to add image to property: " + errorText(std::current_exception()));
  }
}

}  // namespace

Future<std::shared_ptr<S3Object>> PropertyImageUploadService::uploadPropertyImage(
    PlatformFile file, std::shared_ptr<Property> property, platform::CancellationToken cancellation) {
  try {
    Future<std::shared_ptr<S3Object>> storing = BaseUploadService::uploadImageToS3(file, cancellation);
    std::shared_ptr<S3Object> photo = co_await storing;
    Future<void> linking = linkPhoto(property, photo, cancellation);
    co_await linking;
    co_return photo;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    // A link failure arrives here as linkPhoto's runtime_error, a storage failure as the upload
    // threw it; both leave as an ApiError with the same code.
    throw ApiError("Failed to upload property image: " + errorText(std::current_exception()), kErrorCode);
  }
}

}  // namespace tessarel
