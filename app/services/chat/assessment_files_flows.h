#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

struct ImageDeleteConflict;

inline constexpr const char* kAssessmentFilesUploadFailedLog = "AssessmentFilesContent: error uploading file ";
inline constexpr const char* kAssessmentFilesDropFailedLog = "AssessmentFilesContent: error uploading dragged file ";
inline constexpr const char* kImageCascadeDeleteRefusedText =
    "The server refused to delete the image with what depends on it, so nothing was deleted";

// What an upload run into an assessment did: how many files went up, and the text of the last failure.
struct AssessmentFilesUploads {
  std::size_t uploaded = 0;
  std::optional<std::string> lastError;
};

// "This image has 2 damage item(s) and 5 line item(s) totaling €1,234.50. Deleting the image will also remove
// them.": the assessment's currency symbol ("$" without one) before the total in "#,##0.00".
[[nodiscard]] std::string imageDeleteConflictMessage(const ImageDeleteConflict& conflict,
                                                     const std::optional<std::string>& currencySymbol);

// After any change to an assessment's files: publishes the change of the assessment's files and of the user's
// library, which every view of them follows.
void assessmentFilesChanged(const platform::Ref& ref, const std::string& assessmentId);
// The browser's refresh: the assessment's list again, complete when that load is.
[[nodiscard]] platform::Future<void> reloadAssessmentFiles(platform::Ref ref, std::string assessmentId);

// Each file in turn: its content stored by hash (the same content reuses the stored object), then registered as an
// image of the assessment when its lower-cased extension is an image's, else as one of its files. A failing file is
// logged (`failureLog`, its name and the error), its text kept, and the others go on; the lists change afterwards
// whatever happened. Once `gone` fires nothing more is sent and the run ends as cancelled.
[[nodiscard]] platform::Future<AssessmentFilesUploads> uploadFilesToAssessment(
    platform::Ref ref, std::string assessmentId, std::vector<PlatformFile> files, platform::CancellationToken gone,
    std::string failureLog = kAssessmentFilesUploadFailedLog);

// Links files of the user's library to the assessment, then the lists change; fails as the link does, lists
// unchanged.
[[nodiscard]] platform::Future<void> attachFilesToAssessment(platform::Ref ref, std::string assessmentId,
                                                             std::vector<std::string> fileIds);

// Takes the file out of the assessment (it stays in the user's library), then the lists change.
[[nodiscard]] platform::Future<void> removeFileFromAssessment(platform::Ref ref, std::string assessmentId,
                                                              std::string fileId);

// Deletes the image, with `cascade` also what depends on it, then the lists change, and answers none. When things
// depend on it and `cascade` is off, nothing changes and the answer is the question to ask before a cascade
// (imageDeleteConflictMessage in `currencySymbol`); refused so with `cascade` on, it fails with ApiError
// kImageCascadeDeleteRefusedText ("IMAGE_DELETE_CONFLICT"). Any other failure passes unchanged.
[[nodiscard]] platform::Future<std::optional<std::string>> deleteAssessmentImage(
    platform::Ref ref, std::string assessmentId, std::string imageId, bool cascade,
    std::optional<std::string> currencySymbol = std::nullopt);

}  // namespace tessarel
