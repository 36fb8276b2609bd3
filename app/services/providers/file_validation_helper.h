#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/services/shared/validation_result.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

// The checks a picked photo passes before it is uploaded.
class FileValidationHelper {
 public:
  static constexpr std::int64_t kMaxBytes = 52428800;
  static constexpr std::int64_t kLargeBytes = 10485760;

  // Per file, the first rule that applies: over 50 MiB, an extension other than jpg, jpeg, png, heic or webp
  // ("null" for none), empty; a file over 10 MiB only warns. No files at all is the error "No files selected".
  [[nodiscard]] static platform::Future<ValidationResult> validateFiles(std::vector<PlatformFile> files);
};

}  // namespace tessarel
