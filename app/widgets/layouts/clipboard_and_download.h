#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

// Puts `text` on the system clipboard as plain text; complete once the clipboard holds it.
[[nodiscard]] platform::Future<void> copyToClipboard(std::string text);

// Offers the bytes for saving through the platform's save dialog titled "Save file" with the suggested name; the
// platform writes them where the user chooses. Completes when saved or cancelled (a cancel writes nothing and is
// no error). The content type is accepted and not used. The client must outlive the call.
[[nodiscard]] platform::Future<void> triggerBrowserDownload(platform::FileSelectorClient& files,
                                                            std::vector<std::uint8_t> bytes, std::string fileName,
                                                            std::string contentType);

}  // namespace tessarel
