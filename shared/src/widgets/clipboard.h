#pragma once

#include <string>

#include "platform/async/future.h"

namespace tessarel {

// Puts `text` on the system clipboard as plain text; complete once the clipboard holds it. Saving bytes to a file is
// triggerBrowserDownload (shared/src/files/document_download_service.h).
[[nodiscard]] platform::Future<void> copyToClipboard(std::string text);

}  // namespace tessarel
