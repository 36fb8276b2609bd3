#pragma once

#include <memory>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

class Assessment;
class AssessmentImage;

// Adds photos to an assessment (content stored by hash with a stored-file record, then an image record linking it)
// and removes them. Stateless; main loop only. HTTP goes through the client of the global provider container. An
// upload stops with CancelledError, unwrapped, once its cancellation token fires.
class AssessmentImageUploadService {
 public:
  static constexpr const char* kUploadErrorCode = "IMAGE_UPLOAD_ERROR";
  static constexpr const char* kDeleteErrorCode = "IMAGE_DELETE_ERROR";

  // One file after another; a failed file is logged and skipped. `metadata` is a JSON object whose "name",
  // "description", "location" and "authenticity" are used when present and not null.
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<AssessmentImage>>> uploadImages(
      std::shared_ptr<Assessment> assessment, Json metadata, std::vector<PlatformFile> files,
      platform::CancellationToken cancellation = {});
  // The created record, its `image` set to the stored-file record. Fails with ApiError "Failed to upload image: "
  // ... (kUploadErrorCode).
  [[nodiscard]] static platform::Future<std::shared_ptr<AssessmentImage>> uploadSingleImage(
      std::shared_ptr<Assessment> assessment, Json metadata, PlatformFile file,
      platform::CancellationToken cancellation = {});
  // DELETE "/go-api/assessment-images/<id>" by the image's own id, then drops every image of that id from the
  // assessment's list when an assessment is given (null when none is loaded). Fails with ApiError "Failed to delete
  // image: " ... (kDeleteErrorCode), the list unchanged.
  [[nodiscard]] static platform::Future<void> deleteImage(std::shared_ptr<Assessment> assessment,
                                                          std::shared_ptr<AssessmentImage> image);
};

}  // namespace tessarel
