/*
 * Loads an item's bytes, decodes them as strict UTF-8 on a worker and hands back either the text
 * or a failure message. Cancellation is kept apart from failure by a null result, so callers must
 * check the pointer before reading it.
 */
#include "app/services/assessment_files/file_viewer_text.h"

#include <exception>
#include <memory>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/utils/upload_text.h"

namespace tessarel {
namespace {

// Takes the shared pointer by value so that the bytes stay alive while the worker reads them; it
// must not be null.
std::shared_ptr<std::string> fileViewerTextOf(std::shared_ptr<const FileViewerItem::Bytes> bytes) {
  return std::make_shared<std::string>(strictUtf8Text(*bytes));
}

}  // namespace

platform::Future<std::shared_ptr<FileViewerText>> loadFileViewerText(FileViewerItem item) {
  auto loaded = std::make_shared<FileViewerText>();
  try {
    platform::Future<std::shared_ptr<const FileViewerItem::Bytes>> fetching = item.loadBytes();
    std::shared_ptr<const FileViewerItem::Bytes> bytes = co_await fetching;
    // A long file is checked and copied off the main loop.
    platform::Future<std::shared_ptr<std::string>> decoding =
        platform::runOnWorker(&fileViewerTextOf, std::move(bytes));
    std::shared_ptr<std::string> text = co_await decoding;
    loaded->text = std::move(*text);
  } catch (const platform::CancelledError&) {
    co_return nullptr;
  } catch (...) {
    // The text stays empty in this case, so `failure` is what tells a failed load from an empty
    // file.
    loaded->failure = errorText(std::current_exception());
  }
  co_return loaded;
}

}  // namespace tessarel
