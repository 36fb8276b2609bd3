/*
 * Deletes one assessment image for the workspace screen and tells the user how it went. A request
 * passes from the handler to the service, which asks the assessment's detail controller and turns
 * a failure of that deletion into a logged false. The handler then maps true, false or an
 * exception to a toast, shown only while the screen is mounted. The service comes from the
 * provider container and is shared, while each handler adds its own screen context.
 */
#include "app/screens/assessments/handlers/image_upload_handler.h"

#include <utility>

#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

namespace {

// The log line is written in either case; only the toast depends on the screen still being there.
void report(const WorkspaceScreenContext& context, const std::string& message) {
  logError("Image upload error: " + message);
  if (context.mounted()) showErrorToast(*context.screen, message);
}

}  // namespace

platform::Future<bool> SharedImageUploadService::deleteImage(std::shared_ptr<AssessmentImage> image,
                                                             std::string assessmentId) {
  platform::Future<void> deleting =
      container_.notifier(assessmentDetailControllerProvider(assessmentId)).deleteImage(std::move(image));
  std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  if (!failure) co_return true;
  logError("Error deleting image: " + describeException(failure).text);
  co_return false;
}

platform::Future<bool> ImageUploadHandler::deleteImage(std::string assessmentId,
                                                       std::shared_ptr<AssessmentImage> image) {
  // Copied into the coroutine's frame, so the code after the wait doesn't read the handler's own
  // member.
  const WorkspaceScreenContext context = context_;
  // The lambda captures nothing and takes the service as a parameter: parameters live in the
  // coroutine's frame, whereas captures would die with the temporary lambda.
  platform::Future<bool> deleting = [](std::shared_ptr<SharedImageUploadService> service,
                                       std::shared_ptr<AssessmentImage> image,
                                       std::string assessmentId) -> platform::Future<bool> {
    platform::Future<bool> asked = service->deleteImage(std::move(image), std::move(assessmentId));
    co_return co_await asked;
  }(service_, std::move(image), std::move(assessmentId));
  // Not moved, because the result is read from the same future below. This branch takes what the
  // service throws instead of answering false.
  if (const std::exception_ptr failure = co_await platform::failureOf(deleting)) {
    report(context, "Error deleting image: " + describeException(failure).text);
    co_return false;
  }
  if (deleting.get()) {
    if (context.mounted()) showInfoToast(*context.screen, "Image deleted successfully");
    co_return true;
  }
  report(context, "Failed to delete image");
  co_return false;
}

ImageUploadHandler createImageUploadHandler(WorkspaceScreenContext context, platform::ProviderContainer& container) {
  return ImageUploadHandler(std::move(context), container.read(imageUploadServiceProvider));
}

const platform::Provider<std::shared_ptr<SharedImageUploadService>> imageUploadServiceProvider =
    platform::Provider<std::shared_ptr<SharedImageUploadService>>("imageUploadServiceProvider", [](platform::Ref& ref) {
      return std::make_shared<SharedImageUploadService>(ref.container());
    });

}  // namespace tessarel
