#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

class Assessment;
class AssessmentDetailController;
class ImageDropContext;

// The extensions a dropped image may have, compared in lower case: jpg, jpeg, png, gif, webp, bmp, tiff, svg and
// heic (not tif, not jfif).
[[nodiscard]] bool isImageExtension(std::string_view extension);

// The dropped paths sorted: the images in drop order, and the file names of the others.
struct DroppedFileSorting {
  std::vector<std::string> imagePaths;
  std::vector<std::string> skippedNames;
};
[[nodiscard]] DroppedFileSorting sortDroppedFiles(const std::vector<std::string>& paths);

// "<name> is not an image. Use the Files tab to upload documents." for one, "<n> non-image files skipped. Use the
// Files tab to upload documents." for more, none for none.
[[nodiscard]] std::optional<std::string> skippedFilesMessage(const std::vector<std::string>& skippedNames);

// A dropped image above the picker's cap is refused by its size before it is read.
[[nodiscard]] std::string oversizedImageMessage(const std::string& name);

// Queues the images among the dropped paths as uploads of the assessment's controller and completes once they are
// queued; the files are read and uploaded afterwards as the controller's work, a few at a time, each on its pending
// entry (AssessmentDetailController::queueDroppedFiles). Skipped documents and oversized images are named in toasts;
// a rapid assessment that would pass its limit takes none of the drop and shows the limit dialog. Sizes are read off
// the main loop, one file after the other; a file whose size cannot be read ends the routine with its error before
// anything is queued. Toasts and the dialog are skipped once the context is no longer mounted. Main loop only.
[[nodiscard]] platform::Future<void> processDroppedImageFiles(std::shared_ptr<Assessment> assessment,
                                                              std::shared_ptr<ImageDropContext> context,
                                                              std::shared_ptr<AssessmentDetailController> controller,
                                                              std::vector<std::string> paths);

}  // namespace tessarel
