/*
 * Runs the image panel's moves, group updates and bulk deletes as coroutines that send one request
 * at a time and tell the user through the panel's context. Both location flows go through
 * patchLocation and change the shared image object after its request has succeeded. The context is
 * held by shared pointer, so it can still be asked whether it is mounted after a wait.
 */
#include "app/services/images/image_panel_actions.h"

#include "app/services/images/image_location_groups.h"
#include "app/services/images/image_panel_context.h"
#include "app/services/images/image_tile_rules.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_image.h"

namespace tessarel {

namespace {

Json locationBody(const std::optional<std::string>& location) {
  // The key is present even without a location: null is sent as a value, which differs from
  // leaving the field out.
  return Json{{"location", location ? Json(*location) : Json(nullptr)}};
}

// The strings are taken by value so that they live in the coroutine's frame across the wait;
// container is a reference and must outlive it. The image the request returns is dropped, and the
// callers update their own object.
platform::Future<void> patchLocation(platform::ProviderContainer& container, std::string imageId,
                                     std::optional<std::string> location) {
  platform::Future<AssessmentImage> updating =
      workspace_requests::updateAssessmentImage(container, std::move(imageId), locationBody(location));
  co_await updating;
}

}  // namespace

platform::Future<void> relocateImage(platform::ProviderContainer& container, std::shared_ptr<ImagePanelContext> context,
                                     std::shared_ptr<AssessmentImage> image, std::string groupName) {
  const std::optional<std::string> location = locationForGroup(groupName);
  platform::Future<void> patching = patchLocation(container, image->id.value_or(""), location);
  if (std::exception_ptr error = co_await platform::failureOf(patching)) {
    if (context->mounted()) context->showErrorToast("Failed to move image: " + describeException(error).text);
    co_return;
  }
  // Set before the mounted check, so the shared image matches the accepted request even when the
  // panel has gone.
  image->location = location;
  if (!context->mounted()) co_return;
  context->reportChangedImages({image});
  context->showSuccessToast("Moved image to " + groupName);
}

platform::Future<void> updateGroupLocation(platform::ProviderContainer& container,
                                           std::shared_ptr<ImagePanelContext> context, PanelImages images,
                                           std::optional<std::string> location) {
  const std::string count = std::to_string(images.size());
  if (context->mounted()) context->showInfoToast("Updating location for " + count + " image(s)...");
  for (const auto& image : images) {
    platform::Future<void> patching = patchLocation(container, image->id.value_or(""), location);
    // With three images and a failure on the second, the first keeps its new location, the second
    // is unchanged and the third is not requested.
    if (std::exception_ptr error = co_await platform::failureOf(patching)) {
      if (context->mounted()) context->showErrorToast("Failed to update location: " + describeException(error).text);
      co_return;
    }
    image->location = location;
  }
  if (!context->mounted()) co_return;
  context->reportChangedImages(images);
  context->showSuccessToast("Successfully updated location for " + count + " image(s)");
}

platform::Future<std::set<std::string>> deleteImages(std::shared_ptr<ImagePanelContext> context, PanelImages images,
                                                     DeleteImageCallback deleteImage) {
  if (context->mounted()) context->showInfoToast("Deleting " + imageCountText(images.size()) + "...");
  std::set<std::string> deleted;
  std::size_t failed = 0;
  for (const auto& image : images) {
    const std::string id = image->id.value_or("");
    platform::Future<bool> deleting = deleteImage(image);
    try {
      const bool done = co_await deleting;
      if (done) {
        deleted.insert(id);
      } else {
        ++failed;
      }
    } catch (const platform::CancelledError&) {
      // Cancellation is passed on rather than counted as a failed delete. This handler has to
      // stand before the catch-all, which would otherwise swallow it and go on with the next
      // image.
      throw;
    } catch (...) {
      ++failed;
      logError("Failed to delete selected image " + id + ": " + describeException(std::current_exception()).text);
    }
  }
  // The toast depends on both counts: of five images with two failures it warns "Deleted 3 images;
  // 2 failed", and with no success it shows the error alone. An empty list ends in the success
  // toast.
  if (context->mounted()) {
    const std::string summary = "Deleted " + imageCountText(deleted.size());
    if (failed == 0) {
      context->showSuccessToast(summary);
    } else if (!deleted.empty()) {
      context->showWarningToast(summary + "; " + std::to_string(failed) + " failed");
    } else {
      context->showErrorToast("Failed to delete " + imageCountText(failed));
    }
  }
  co_return deleted;
}

std::string deleteSelectedImagesTitle(std::size_t count) {
  return "Delete " + std::to_string(count) + (count == 1 ? " selected image" : " selected images");
}

std::string deleteImageQuestion(const AssessmentImage& image) {
  const std::string name = image.name && !image.name->empty() ? *image.name : "this image";
  return "Are you sure you want to delete \"" + name + "\"? This action cannot be undone.";
}

}  // namespace tessarel
