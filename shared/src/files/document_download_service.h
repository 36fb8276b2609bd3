#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kFileSavedLog = "File saved to ";
inline constexpr const char* kFileSaveCancelledLog = "File save cancelled by user for ";
inline constexpr const char* kDocumentFetchedLog = "Fetched ";
inline constexpr const char* kDocumentDownloadFailedLog = "Error downloading document: ";

namespace platform {
class FileSelectorClient;
}

// What the downloads need of a stored file: its object key, its content type and how to get its bytes (the
// stored-file record's getBinary: memory, then the local file cache, then object storage).
struct DownloadSource {
  std::string key;
  std::string contentType;
  std::function<platform::Future<std::vector<std::uint8_t>>()> getBinary;
};

// Offers `bytes` in the save-file dialog ("Save " + the name, the name suggested); the dialog writes them where
// the user chose. `fileName` may come from outside: it is made a safe file name ("file" when nothing is left). True
// once saved; a cancelled dialog completes normally with false; a failure is logged and rethrown. The content type is
// not used on the desktop.
[[nodiscard]] platform::Future<bool> triggerBrowserDownload(platform::FileSelectorClient& selector,
                                                            std::vector<std::uint8_t> bytes, std::string fileName,
                                                            std::string contentType);
// As above, but the dialog copies the local `file` to the chosen place, so that a large file is never in memory or on
// the channel; `file` stays where it is. `size`, when known, is named in the log.
[[nodiscard]] platform::Future<bool> triggerBrowserDownload(platform::FileSelectorClient& selector,
                                                            std::filesystem::path file, std::string fileName,
                                                            std::string contentType,
                                                            std::optional<std::size_t> size = std::nullopt);

// Saves one stored file to the local disk under the last segment of its key.
class DocumentDownloadService {
 public:
  explicit DocumentDownloadService(platform::FileSelectorClient& selector) : selector_(selector) {}

  // True once saved, false when the dialog was cancelled. Failures are logged and rethrown.
  [[nodiscard]] platform::Future<bool> downloadDocument(DownloadSource file);

 private:
  platform::FileSelectorClient& selector_;
};

}  // namespace tessarel
