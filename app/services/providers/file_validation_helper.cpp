/*
 * Checks picked files one after another before upload and gathers the findings in list order.
 * Errors make the whole batch invalid, while warnings leave it valid.
 */
#include "app/services/providers/file_validation_helper.h"

#include <algorithm>
#include <array>
#include <optional>

#include "shared/src/storage/base_upload_service.h"
#include "shared/src/files/supported_upload_types.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, 5> kImageExtensions{"jpg", "jpeg", "png", "heic", "webp"};

}  // namespace

platform::Future<ValidationResult> FileValidationHelper::validateFiles(std::vector<PlatformFile> files) {
  if (files.empty()) co_return ValidationResult::invalid({"No files selected"});
  ValidationResult result;
  for (const PlatformFile& file : files) {
    platform::Future<std::int64_t> measuring = file.length();
    const std::int64_t length = co_await measuring;
    const std::optional<std::string> extension = PlatformFileNameParts::extension(file.name());
    // The match is exact, against lower-case entries without a dot; a name without an extension
    // never matches.
    const bool knownType =
        extension && std::find(kImageExtensions.begin(), kImageExtensions.end(), *extension) != kImageExtensions.end();
    // The order of the branches picks the single message a file gets: an empty pdf is reported as
    // unsupported, not as empty. Both limits are exclusive, so a jpg of exactly 52428800 bytes is
    // accepted with the "is large" warning.
    if (length > kMaxBytes) {
      result.errors.push_back(file.name() + " is too large (" + BaseUploadService::formatFileSize(length) + " > " +
                              BaseUploadService::formatFileSize(kMaxBytes) + ")");
    } else if (!knownType) {
      result.errors.push_back(file.name() + " has unsupported format (" + extension.value_or("null") + ")");
    } else if (length == 0) {
      result.errors.push_back(file.name() + " has no accessible data");
    } else if (length > kLargeBytes) {
      result.warnings.push_back(file.name() + " is large (" + BaseUploadService::formatFileSize(length) +
                                ") and may take longer to process");
    }
  }
  result.isValid = result.errors.empty();
  co_return result;
}

}  // namespace tessarel
