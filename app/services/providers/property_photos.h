#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/property_edit_changes.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
class ProviderContainer;
}  // namespace platform

class PlatformFile;
class Property;

// How the property's photos are added and deleted, decided without a window.

inline constexpr const char* kPhotoDeletePrompt =
    "Are you sure you want to delete this photo? This action cannot be undone.";
inline constexpr const char* kPhotoDeletingMessage = "Deleting photo...";
inline constexpr const char* kPhotoDeletedMessage = "Photo deleted successfully";
inline constexpr const char* kPhotosFailedMessage = "Failed to upload photos";

// "Uploading 3 photo(s)...".
[[nodiscard]] std::string photosUploadingMessage(std::size_t count);
// Uploads the files one after another, each appended to the property's images; a file that fails is logged and
// skipped. "Successfully uploaded <n> photo(s)" when any made it, else "Failed to upload photos". Never throws but
// for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> uploadPropertyPhotos(std::shared_ptr<Property> property,
                                                                          std::vector<PlatformFile> files);
// Lets the user pick images, tells `announce` how many, then uploads them as above; nothing picked ends without a
// message, and a failure of the picker reads "Error uploading photos: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> pickAndUploadPropertyPhotos(
    platform::FileSelectorClient& selector, std::shared_ptr<Property> property,
    std::function<void(const std::string&)> announce);
// Deletes the image on the backend, then every image of that id from the property: "Photo deleted successfully" or
// "Error deleting photo: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> deletePropertyPhoto(platform::ProviderContainer& container,
                                                                         std::shared_ptr<Property> property,
                                                                         std::string imageId);

}  // namespace tessarel
