#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kPickerIgnoredLog = "File picker request ignored because another picker is active";
inline constexpr const char* kPickerOpeningLog = "Opening file picker";
inline constexpr const char* kPickerSelectedLog = "File picker selected files";
inline constexpr const char* kPickerClosedLog = "File picker closed without selecting files";
inline constexpr const char* kPickerMultipleRequestLog = "File picker native multiple request ignored";
inline constexpr const char* kPickerNativeFailureLog = "File picker native failure";

namespace platform {
class FileSelectorClient;
}

// What a file selection dialog offers to choose.
enum class PickerFileType { any, media, image, video, audio, custom };

// "any", "media", ...
[[nodiscard]] std::string toString(PickerFileType type);

struct PickFilesOptions {
  PickerFileType type = PickerFileType::any;
  // With `custom`, the extensions (no dot) the dialog offers.
  std::optional<std::vector<std::string>> allowedExtensions;
};

// The one guarded file selection dialog of the process: while one of its dialogs is open, another request
// completes at once with the empty result and a warning, and is not queued. Each outcome is logged. Main loop only.
class FilePickerLock {
 public:
  // The chosen files; empty when closed without a choice, ignored, or refused by the platform as a second dialog.
  // Other dialog failures are logged and rethrown.
  [[nodiscard]] static platform::Future<std::vector<PlatformFile>> pickFiles(platform::FileSelectorClient& selector,
                                                                             PickFilesOptions options = {});
  // The chosen file, or none in the same cases.
  [[nodiscard]] static platform::Future<std::optional<PlatformFile>> pickFile(platform::FileSelectorClient& selector,
                                                                              PickFilesOptions options = {});

  // True while one of its dialogs is open.
  [[nodiscard]] static bool isActive();
};

}  // namespace tessarel
