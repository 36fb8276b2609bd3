#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/state/state_provider.h"
#include "shared/src/utils/files/file_viewer_item.h"

namespace tessarel {

// The files screen's in-panel preview: the file item and its 0-based page.
struct FilesPreviewState {
  std::shared_ptr<FileViewerItem> item;
  std::int64_t pageIndex = 0;
};

// Setting it opens the preview; none shows no preview. Until the files screen brings its own, a plain holder.
inline const auto filesPreviewProvider = platform::StateProvider<std::optional<FilesPreviewState>>(
    "filesPreviewProvider", [](platform::Ref&) { return std::optional<FilesPreviewState>(); });

}  // namespace tessarel
