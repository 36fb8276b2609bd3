/*
 * Runs the selection dialog through FilePickerLock and passes what was chosen through the upload
 * type filter. One file or several end up in the same vector, so both modes share the filtering
 * step and yield the same result type. Dropped or otherwise obtained files can enter at
 * filterPlatformFiles() directly.
 */
#include "shared/src/files/supported_file_picker.h"

#include "shared/src/files/file_picker_lock.h"

namespace tessarel {
namespace {

// A coroutine: `options` is taken by value so that its summary is still there after the wait.
platform::Future<UploadFileFilterResult<PlatformFile>> pickSupported(platform::FileSelectorClient* selector,
                                                                     SupportedPickOptions options) {
  // The list limits the dialog and then the filter, which never widens the supported set: with
  // "pdf" and "exe" allowed, "a.exe" is still rejected.
  const std::vector<std::string> extensions = options.allowedExtensions.value_or(SupportedUploadTypes::extensions());
  PickFilesOptions pick{PickerFileType::custom, extensions};
  std::vector<PlatformFile> files;
  if (options.allowMultiple) {
    platform::Future<std::vector<PlatformFile>> picking = FilePickerLock::pickFiles(*selector, pick);
    files = co_await picking;
  } else {
    platform::Future<std::optional<PlatformFile>> picking = FilePickerLock::pickFile(*selector, pick);
    std::optional<PlatformFile> file = co_await picking;
    // No choice leaves `files` empty, giving a result with nothing accepted or rejected.
    if (file) files.push_back(std::move(*file));
  }
  co_return SupportedFilePicker::filterPlatformFiles(std::move(files), extensions, options.supportedSummary);
}

}  // namespace

platform::Future<UploadFileFilterResult<PlatformFile>> SupportedFilePicker::pickFiles(
    platform::FileSelectorClient& selector, SupportedPickOptions options) {
  return pickSupported(&selector, std::move(options));
}

UploadFileFilterResult<PlatformFile> SupportedFilePicker::filterPlatformFiles(
    std::vector<PlatformFile> files, const std::optional<std::vector<std::string>>& allowedExtensions,
    std::string supportedSummary) {
  return SupportedUploadTypes::filter<PlatformFile>(
      std::move(files), [](const PlatformFile& file) { return file.name(); }, allowedExtensions,
      std::move(supportedSummary));
}

}  // namespace tessarel
