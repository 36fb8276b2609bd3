#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

class AssessmentImage;
class ImagePanelContext;
namespace platform {
class ProviderContainer;
}

// The grouped image panel's location and delete flows, apart from its widgets. Each runs one request or callback
// after the other, in list order, and after every await skips its toasts and reports once the context is no longer
// mounted; requests already made stand. Main loop only; `container` gives the HTTP client and outlives the flows.
using PanelImages = std::vector<std::shared_ptr<AssessmentImage>>;

// A drag onto another group: PATCHes {"location": the group's name, or null for "No Location"}, sets it on the
// image, reports it and shows "Moved image to <group>"; a failure shows "Failed to move image: <error>".
[[nodiscard]] platform::Future<void> relocateImage(platform::ProviderContainer& container,
                                                   std::shared_ptr<ImagePanelContext> context,
                                                   std::shared_ptr<AssessmentImage> image, std::string groupName);

// One location (none clears it) on several images, one PATCH after the other. All done: the images are reported
// and "Successfully updated location for <n> image(s)" shown; the first failure stops the rest and shows "Failed to
// update location: <error>", reporting nothing (images already sent keep their new location).
[[nodiscard]] platform::Future<void> updateGroupLocation(platform::ProviderContainer& container,
                                                         std::shared_ptr<ImagePanelContext> context, PanelImages images,
                                                         std::optional<std::string> location);

// The bulk delete after its confirmation: "Deleting <n> images...", then each image through `deleteImage` (true:
// deleted; false or a throw: failed, a throw logged), then one summing toast. Gives the ids deleted, for the
// selection to drop; the loop goes on when the context goes.
using DeleteImageCallback = std::function<platform::Future<bool>(std::shared_ptr<AssessmentImage>)>;
[[nodiscard]] platform::Future<std::set<std::string>> deleteImages(std::shared_ptr<ImagePanelContext> context,
                                                                   PanelImages images, DeleteImageCallback deleteImage);

// "Delete 1 selected image", "Delete 3 selected images".
[[nodiscard]] std::string deleteSelectedImagesTitle(std::size_t count);
inline constexpr const char* kDeleteSelectedImagesText =
    "This will permanently delete the selected images and cannot be undone.";
// "Are you sure you want to delete "<name>"? This action cannot be undone.", "this image" for an unnamed one.
[[nodiscard]] std::string deleteImageQuestion(const AssessmentImage& image);

}  // namespace tessarel
