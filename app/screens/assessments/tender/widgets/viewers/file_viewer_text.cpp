/*
 * Loads an item's bytes and decodes them as strict UTF-8, giving the text, a failure message, or
 * nothing when the load was cancelled.
 */
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_text.h"

#include <exception>
#include <memory>

#include "platform/async/cancellation.h"
#include "shared/src/files/error_text.h"
#include "shared/src/utils/upload_text.h"

namespace tessarel {

platform::Future<std::optional<FileViewerText>> loadFileViewerText(FileViewerItem item) {
  FileViewerText loaded;
  try {
    platform::Future<std::shared_ptr<const FileViewerItem::Bytes>> fetching = item.loadBytes();
    std::shared_ptr<const FileViewerItem::Bytes> bytes = co_await fetching;
    loaded.text = strictUtf8Text(*bytes);
  } catch (const platform::CancelledError&) {
    // Caught ahead of the general handler, which would otherwise report a cancelled load as a
    // failure.
    co_return std::nullopt;
  } catch (...) {
    loaded.failure = errorText(std::current_exception());
  }
  co_return loaded;
}

}  // namespace tessarel
