/*
 * Adds photos to a property and deletes them, reporting the end of either as a
 * PropertyWriteOutcome. Adding runs from the picker through an announcement to uploads made one at
 * a time, where a failed file does not stop the next. Deleting goes to the backend first, then
 * updates the shared Property object and publishes the change, so that followers of property
 * records can react.
 */
#include "app/services/providers/property_photos.h"

#include <exception>
#include <utility>

#include "app/services/api/properties_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/property_image_upload_service.h"

namespace tessarel {

std::string photosUploadingMessage(std::size_t count) { return "Uploading " + std::to_string(count) + " photo(s)..."; }

platform::Future<PropertyWriteOutcome> uploadPropertyPhotos(std::shared_ptr<Property> property,
                                                            std::vector<PlatformFile> files) {
  std::size_t uploaded = 0;
  for (PlatformFile& file : files) {
    // Copied now because the file is moved into the upload, while the log line below still needs
    // its name.
    const std::string name = file.name();
    platform::Future<std::shared_ptr<S3Object>> uploading =
        PropertyImageUploadService::uploadPropertyImage(std::move(file), property);
    if (const std::exception_ptr failure = co_await platform::failureOf(std::move(uploading))) {
      logError("Error uploading " + name + ": " + describeException(failure).text);
    } else {
      ++uploaded;
    }
  }
  // One success is enough for a good outcome: three files with one failure report 2 photos, and
  // the failed one shows up just in the log. An empty list would count as a failure here.
  if (uploaded == 0) co_return PropertyWriteOutcome{false, kPhotosFailedMessage};
  co_return PropertyWriteOutcome{true, "Successfully uploaded " + std::to_string(uploaded) + " photo(s)"};
}

platform::Future<PropertyWriteOutcome> pickAndUploadPropertyPhotos(platform::FileSelectorClient& selector,
                                                                   std::shared_ptr<Property> property,
                                                                   std::function<void(const std::string&)> announce) {
  platform::Future<std::vector<PlatformFile>> picking =
      FilePickerLock::pickFiles(selector, {.type = PickerFileType::image});
  // The future is passed without a move because get() below still has to take the files from it.
  const std::exception_ptr failure = co_await platform::failureOf(picking);
  if (failure) co_return PropertyWriteOutcome{false, "Error uploading photos: " + describeException(failure).text};
  std::vector<PlatformFile> files = picking.get();
  // An empty pick counts as saved with an empty message, and must end here, before
  // uploadPropertyPhotos would report it as failed.
  if (files.empty()) co_return PropertyWriteOutcome{true, {}};
  // Comes before the upload starts, since the files are moved away on the next line. The callback
  // may be empty.
  if (announce) announce(photosUploadingMessage(files.size()));
  platform::Future<PropertyWriteOutcome> uploading = uploadPropertyPhotos(std::move(property), std::move(files));
  co_return co_await uploading;
}

namespace {

// The container is held by reference across the waits, so it must outlive the returned future.
platform::Future<void> deleteImage(platform::ProviderContainer& container, std::shared_ptr<Property> property,
                                   std::string imageId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
  PropertiesApi api(co_await obtaining);
  platform::Future<void> deleting = api.deleteImage(property->id.value_or(""), imageId);
  co_await deleting;
  // Reached once the backend has deleted the image; a failure leaves the coroutine earlier, with
  // the list untouched and nothing published. Null entries stay in the list.
  std::erase_if(property->images, [&imageId](const auto& image) { return image && image->id == imageId; });
  // Published after the erase, so a follower that looks at the object at once finds the image
  // gone.
  platform::publishChange(container, {record_kinds::property, property->id.value_or("")});
}

}  // namespace

platform::Future<PropertyWriteOutcome> deletePropertyPhoto(platform::ProviderContainer& container,
                                                           std::shared_ptr<Property> property, std::string imageId) {
  return writeOutcome(deleteImage(container, std::move(property), std::move(imageId)), kPhotoDeletedMessage,
                      "Error deleting photo: ");
}

}  // namespace tessarel
