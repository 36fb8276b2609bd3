#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/files/supported_upload_types.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

struct SupportedPickOptions {
  bool allowMultiple = true;
  // Default: the 48 supported extensions.
  std::optional<std::vector<std::string>> allowedExtensions;
  std::string supportedSummary = SupportedUploadTypes::kDefaultSummary;
};

// A file selection dialog restricted to the supported upload types, whose result comes filtered already.
class SupportedFilePicker {
 public:
  [[nodiscard]] static platform::Future<UploadFileFilterResult<PlatformFile>> pickFiles(
      platform::FileSelectorClient& selector, SupportedPickOptions options = {});

  [[nodiscard]] static UploadFileFilterResult<PlatformFile> filterPlatformFiles(
      std::vector<PlatformFile> files, const std::optional<std::vector<std::string>>& allowedExtensions = {},
      std::string supportedSummary = SupportedUploadTypes::kDefaultSummary);

  // For dropped files and other items with a name.
  template <class T>
  [[nodiscard]] static UploadFileFilterResult<T> filter(
      std::vector<T> items, const std::function<std::string(const T&)>& nameOf,
      const std::optional<std::vector<std::string>>& allowed = {},
      std::string supportedSummary = SupportedUploadTypes::kDefaultSummary) {
    return SupportedUploadTypes::filter(std::move(items), nameOf, allowed, std::move(supportedSummary));
  }
};

}  // namespace tessarel
