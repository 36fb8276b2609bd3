/*
 * Puts bytes or a local file through the save dialog under a safe name, and fetches a stored file
 * first when asked for one. The two triggerBrowserDownload forms differ in what they put in the
 * save options; saveBytes then does the naming, the dialog and the logging. saveBytes and download
 * each run their work as an inner coroutine, so that one place sees a failure, logs it and
 * rethrows it.
 */
#include "shared/src/files/document_download_service.h"

#include <exception>
#include <optional>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/safe_file_name.h"

namespace tessarel {
namespace {

// `size` is the count the log names, when known.
platform::Future<bool> saveBytes(platform::FileSelectorClient* selector, platform::SaveFileOptions options,
                                 std::string givenName, std::optional<std::size_t> size) {
  const std::string fileName = safeFileName(givenName);
  std::optional<std::string> place;
  // The lambda takes its values as parameters because parameters live in the coroutine's frame,
  // while captures would be gone with the temporary lambda once this statement ends.
  platform::Future<std::optional<std::string>> attempt =
      [](platform::FileSelectorClient* selector, platform::SaveFileOptions options,
         std::string fileName) -> platform::Future<std::optional<std::string>> {
    options.dialog.title = "Save " + fileName;
    options.suggestedName = fileName;
    platform::Future<std::optional<std::string>> saving = selector->saveFile(std::move(options));
    co_return co_await saving;
  }(selector, std::move(options), fileName);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) place = attempt.get();
  if (failure) {
    logError("File save failed for " + fileName + ": " + errorText(failure));
    std::rethrow_exception(failure);
  }
  // No place means that the user closed the dialog: a normal outcome, so it is logged as
  // information and nothing is thrown.
  if (!place) {
    logInfo(kFileSaveCancelledLog + fileName);
    co_return false;
  }
  logInfo(kFileSavedLog + *place + (size ? " (" + std::to_string(*size) + " bytes)" : std::string()));
  co_return true;
}

platform::Future<bool> download(platform::FileSelectorClient* selector, DownloadSource file) {
  // The last segment of the key is the name: "a/b/c.pdf" gives "c.pdf", and a key without a slash
  // is used whole.
  const auto slash = file.key.rfind('/');
  const std::string fileName = slash == std::string::npos ? file.key : file.key.substr(slash + 1);
  bool saved = false;
  platform::Future<bool> attempt = [](platform::FileSelectorClient* selector, DownloadSource file,
                                      std::string fileName) -> platform::Future<bool> {
    platform::Future<std::vector<std::uint8_t>> fetching = file.getBinary();
    std::vector<std::uint8_t> bytes = co_await fetching;
    logInfo(kDocumentFetchedLog + std::to_string(bytes.size()) + " bytes for " + fileName);
    // A failed save has already been logged by saveBytes when the handler below logs it as a
    // failed download.
    platform::Future<bool> saving = triggerBrowserDownload(*selector, std::move(bytes), fileName, file.contentType);
    co_return co_await saving;
  }(selector, std::move(file), std::move(fileName));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  // get() is called only once a failure is ruled out; `saved` is then false for a cancelled
  // dialog.
  if (!failure) saved = attempt.get();
  if (failure) {
    logError(kDocumentDownloadFailedLog + errorText(failure));
    std::rethrow_exception(failure);
  }
  co_return saved;
}

}  // namespace

platform::Future<bool> triggerBrowserDownload(platform::FileSelectorClient& selector, std::vector<std::uint8_t> bytes,
                                              std::string fileName, std::string contentType) {
  // Counted before the move, which takes the contents out of `bytes`.
  const std::size_t size = bytes.size();
  platform::SaveFileOptions options;
  options.data = std::move(bytes);
  return saveBytes(&selector, std::move(options), std::move(fileName), size);
}

platform::Future<bool> triggerBrowserDownload(platform::FileSelectorClient& selector, std::filesystem::path file,
                                              std::string fileName, std::string contentType,
                                              std::optional<std::size_t> size) {
  platform::SaveFileOptions options;
  options.sourcePath = file.string();
  return saveBytes(&selector, std::move(options), std::move(fileName), size);
}

platform::Future<bool> DocumentDownloadService::downloadDocument(DownloadSource file) {
  return download(&selector_, std::move(file));
}

}  // namespace tessarel
