#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/services/files/file_viewer_item.h"

namespace tessarel {

// A text file as its viewers read it: the text, or why it could not be read.
struct FileViewerText {
  std::string text;
  std::optional<std::string> failure;
};

// The item's content as UTF-8 text (a file that is not valid UTF-8 fails), or the failure's text; null when the load
// was cancelled. Held by pointer, as a future's awaiter gets a copy of its value: a long file is never copied on the
// main loop.
[[nodiscard]] platform::Future<std::shared_ptr<FileViewerText>> loadFileViewerText(FileViewerItem item);

}  // namespace tessarel
