#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

class AssessmentImage;

enum class ImageUploadPhase : std::uint8_t { uploading, analyzing, completed, error };

// "ImageUploadPhase.uploading".
[[nodiscard]] std::string toString(ImageUploadPhase phase);

// A photo on its way into an assessment, as the image panel draws it: its thumbnail, its phase, the reason of its
// last failure and the image it became. Immutable value; updates make copies.
struct PendingImageUpload {
  using Bytes = std::vector<std::uint8_t>;

  // The record of a picked or dropped file, phase uploading; the file's contents are read for the thumbnail (none,
  // with a warning, when they cannot be read), sharing a file's own buffer when it holds one.
  [[nodiscard]] static platform::Future<PendingImageUpload> create(PlatformFile file, std::string id);

  // A copy in `phase`; a message or result given replaces the held one, none keeps it.
  [[nodiscard]] PendingImageUpload copyWith(ImageUploadPhase nextPhase,
                                            std::optional<std::string> nextErrorMessage = std::nullopt,
                                            std::shared_ptr<AssessmentImage> nextResult = nullptr) const;

  std::string id;  // a random version 4 UUID
  PlatformFile file;
  std::shared_ptr<const Bytes> previewBytes;
  ImageUploadPhase phase = ImageUploadPhase::uploading;
  std::optional<std::string> errorMessage;
  std::shared_ptr<AssessmentImage> result;
};

}  // namespace tessarel
