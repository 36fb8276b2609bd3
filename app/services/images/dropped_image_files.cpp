/*
 * Sorts dropped paths into images and other files by extension, then hands the images that pass a
 * size check to the assessment's controller. processDroppedImageFiles keeps a fixed order: the
 * toast for skipped names, the size of each image, the image limit for those accepted, and last
 * the queueing. It is a coroutine that suspends while sizes are measured, so the context and the
 * controller are asked about their state again after those waits.
 */
#include "app/services/images/dropped_image_files.h"

#include <glib.h>

#include <array>

#include "app/core/record_permissions.h"
#include "app/services/images/image_drop_context.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/file_validation_helper.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, 9> kImageExtensions = {"jpg", "jpeg", "png", "gif", "webp",
                                                              "bmp", "tiff", "svg", "heic"};

std::string fileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// GLib returns a newly allocated string, which is copied and then released with g_free. The match
// is on the whole extension, so "JPG" passes while an empty extension matches nothing.
bool isImageExtension(std::string_view extension) {
  gchar* lowered = g_utf8_strdown(extension.data(), static_cast<gssize>(extension.size()));
  const std::string lower = lowered;
  g_free(lowered);
  for (std::string_view accepted : kImageExtensions) {
    if (lower == accepted) return true;
  }
  return false;
}

DroppedFileSorting sortDroppedFiles(const std::vector<std::string>& paths) {
  DroppedFileSorting sorting;
  for (const std::string& path : paths) {
    std::string name = fileNameOf(path);
    // The last dot decides: "plan.pdf.png" counts as an image, while "photo" and "photo." are
    // skipped. The search runs on the bare file name, so a dot in a directory name plays no part.
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && isImageExtension(std::string_view(name).substr(dot + 1))) {
      sorting.imagePaths.push_back(path);
    } else {
      sorting.skippedNames.push_back(std::move(name));
    }
  }
  return sorting;
}

std::optional<std::string> skippedFilesMessage(const std::vector<std::string>& skippedNames) {
  if (skippedNames.empty()) return std::nullopt;
  if (skippedNames.size() == 1)
    return skippedNames.front() + " is not an image. Use the Files tab to upload documents.";
  return std::to_string(skippedNames.size()) + " non-image files skipped. Use the Files tab to upload documents.";
}

std::string oversizedImageMessage(const std::string& name) {
  return name + " is larger than 50 MB and was not uploaded.";
}

platform::Future<void> processDroppedImageFiles(std::shared_ptr<Assessment> assessment,
                                                std::shared_ptr<ImageDropContext> context,
                                                std::shared_ptr<AssessmentDetailController> controller,
                                                std::vector<std::string> paths) {
  if (paths.empty()) co_return;
  DroppedFileSorting sorting = sortDroppedFiles(paths);
  if (auto message = skippedFilesMessage(sorting.skippedNames); message && context->mounted()) {
    context->showInfoToast(*message);
  }
  // Refused by size before any byte is read, so a huge photo never lands in memory whole.
  std::vector<std::string> accepted;
  for (const std::string& path : sorting.imagePaths) {
    const PlatformFile file(path);
    platform::Future<std::int64_t> measuring = file.length();
    const std::int64_t length = co_await measuring;
    // A file of exactly kMaxBytes is still accepted.
    if (length > FileValidationHelper::kMaxBytes) {
      if (context->mounted()) context->showErrorToast(oversizedImageMessage(file.name()));
    } else {
      accepted.push_back(path);
    }
  }
  // The controller may have been disposed during the waits above, so this test comes before its
  // state is read.
  if (accepted.empty() || controller->isDisposed()) co_return;
  const AssessmentDetailState& state = controller->current();
  // Pending uploads count like stored images: with 8 images, 1 pending and 3 accepted files, the
  // check gets 9 and 3. The state is read after the last size arrives, so uploads added meanwhile
  // are included.
  if (exceedsBasicAssessmentImageLimit(*assessment, state.images.size() + state.pendingUploads.size(),
                                       accepted.size())) {
    if (context->mounted()) {
      platform::Future<void> showing = context->showImageLimitDialog();
      co_await showing;
    }
    co_return;
  }
  // Read later, a few at a time, by the controller: a drop of sixty large photos is never held whole.
  std::vector<PlatformFile> files;
  for (const std::string& path : accepted) files.emplace_back(path);
  controller->queueDroppedFiles(assessment, files);
}

}  // namespace tessarel
