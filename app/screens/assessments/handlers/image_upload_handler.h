#pragma once

#include <memory>
#include <string>

#include "app/screens/assessments/handlers/workspace_screen_context.h"
#include "platform/async/future.h"
#include "platform/state/provider.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentImage;

// Deletes an assessment's images through its detail controller, which then selects the first image left. Lives as
// long as its container.
class SharedImageUploadService {
 public:
  explicit SharedImageUploadService(platform::ProviderContainer& container) : container_(container) {}

  // True once deleted; a failure is logged ("Error deleting image: ...") and gives false.
  [[nodiscard]] platform::Future<bool> deleteImage(std::shared_ptr<AssessmentImage> image, std::string assessmentId);

 private:
  platform::ProviderContainer& container_;
};

extern const platform::Provider<std::shared_ptr<SharedImageUploadService>> imageUploadServiceProvider;

// Deletes an image from the workspace with toasts: "Image deleted successfully", or "Failed to delete image" (also
// logged as "Image upload error: ..."). Holds the screen weakly: a deletion goes on after the screen went and
// shows nothing then. Main loop only.
class ImageUploadHandler {
 public:
  ImageUploadHandler(WorkspaceScreenContext context, std::shared_ptr<SharedImageUploadService> service)
      : context_(std::move(context)), service_(std::move(service)) {}

  [[nodiscard]] platform::Future<bool> deleteImage(std::string assessmentId, std::shared_ptr<AssessmentImage> image);

 private:
  WorkspaceScreenContext context_;
  std::shared_ptr<SharedImageUploadService> service_;
};

[[nodiscard]] ImageUploadHandler createImageUploadHandler(WorkspaceScreenContext context,
                                                          platform::ProviderContainer& container);

}  // namespace tessarel
