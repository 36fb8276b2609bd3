#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel {
class S3Object;
namespace platform {
class FileSelectorClient;
}
}  // namespace tessarel

namespace cadix {

// The title of the save dialog.
inline constexpr const char* kSaveFileTitle = "Save file";

// Gets the stored file's bytes (memory, the file cache or object storage; a failure there is raised before any
// dialog opens), then offers them in the save dialog under `suggestedName` as a safe file name, since a record's
// name comes from a peer and may hold folders. The chosen place as a file-system path when the dialog
// answers a "file" URI, else as it answered; none when the user cancelled. Main loop only; the selector must outlive
// the call.
[[nodiscard]] tessarel::platform::Future<std::optional<std::string>> saveS3ObjectWithDialog(
    tessarel::platform::FileSelectorClient& selector, std::shared_ptr<tessarel::S3Object> object,
    std::string suggestedName);

}  // namespace cadix
