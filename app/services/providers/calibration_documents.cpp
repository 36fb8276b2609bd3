/*
 * Uploads documents for the calibration step, whether picked or dropped, and deletes them again.
 * Dropped paths are first expanded and filtered by extension, then join the picked files in
 * runUpload, which gets the HTTP client, sends the files one after another and stages the
 * resulting uids. Uploads and deletions both end by publishing a user file change, so that
 * listeners learn of it. The coroutines hold the container by reference, so it must outlive the
 * awaits during which they still use it.
 */
#include "app/services/providers/calibration_documents.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/services/providers/calibration_providers.h"
#include "platform/async/owned_work.h"
#include "platform/http/http_transport.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/dropped_items.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/file_upload_service.h"

namespace tessarel {
namespace {

constexpr const char* kLog = "CalibrationStepFiles: ";

// The plural starts at two: 1 gives "1 file" and 2 gives "2 files".
std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count >= 2 ? "s" : "");
}

std::string lastSegment(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Uploads in turn, each awaited before the next; `dropped` chooses the log wording.
platform::Future<std::vector<std::string>> uploadEach(std::shared_ptr<HttpClientWrapper> client,
                                                      std::vector<PlatformFile> files, bool dropped,
                                                      platform::CancellationToken token) {
  // Holds the uids of the successful uploads in file order. On cancellation the loop stops and
  // returns those gathered so far.
  std::vector<std::string> uids;
  for (PlatformFile& file : files) {
    if (token.isCancelled()) break;
    auto uploading = FileUploadService::uploadUserFile(client, file, std::string(kCalibrationDocumentsFolder), token);
    // The failure comes back as a value instead of being thrown, so one bad file does not end the
    // batch: with three files and the second failing, two uids are returned.
    const std::exception_ptr failure = co_await platform::failureOf(uploading, platform::Cancellation::returned);
    // Checked ahead of the failure, so that an upload ended by cancellation is not logged as
    // failed.
    if (token.isCancelled()) break;
    if (failure) {
      logError(std::string(kLog) + (dropped ? "Failed to upload dropped file " : "Failed to upload ") + file.name() +
               ": " + describeException(failure).text);
      continue;
    }
    const std::optional<std::string>& uid = uploading.get();
    // An upload can end without a failure and still give no uid; such a file is neither staged nor
    // counted as succeeded.
    if (!uid) continue;
    logInfo(std::string(kLog) + (dropped ? "Uploaded dropped file \"" : "Uploaded and registered \"") + file.name() +
            "\" (uid=" + *uid + ") successfully");
    uids.push_back(std::move(*uid));
  }
  co_return uids;
}

platform::Future<CalibrationUploadOutcome> runUpload(platform::ProviderContainer& container,
                                                     std::vector<PlatformFile> files, std::size_t skipped, bool dropped,
                                                     platform::CancellationToken token) {
  CalibrationUploadOutcome outcome{.uids = {}, .skipped = skipped};
  // Counted before the vector is moved into uploadEach, as the completion message needs the number
  // later.
  const std::size_t picked = files.size();
  try {
    auto clientLoad = container.future(httpClientControllerProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (!dropped) logInfo(std::string(kLog) + "Uploading " + std::to_string(picked) + " file(s) to S3...");
    auto uploading = uploadEach(std::move(client), std::move(files), dropped, token);
    outcome.uids = co_await uploading;
  } catch (...) {
    // Failures of single files are dealt with in uploadEach; this handler takes what concerns the
    // whole batch, such as a client that could not be loaded.
    if (!token.isCancelled())
      logError(std::string(kLog) + "Upload failed: " + describeException(std::current_exception()).text);
    co_return CalibrationUploadOutcome{};
  }
  if (dropped) {
    logInfo(std::string(kLog) + "Drop upload complete: " + std::to_string(outcome.uids.size()) + " file(s) succeeded");
  } else {
    logInfo(std::string(kLog) + "Upload complete: " + std::to_string(outcome.uids.size()) + "/" +
            std::to_string(picked) + " files succeeded");
  }
  // Must stay ahead of the calls below: after cancellation the container is not used again, so
  // nothing is staged or published.
  if (token.isCancelled()) co_return CalibrationUploadOutcome{};
  if (!outcome.uids.empty()) container.notifier(calibrationStagedFilesProvider).addAll(outcome.uids);
  platform::publishChange(container, {record_kinds::userFile, ""});
  co_return outcome;
}

// Turns dropped paths into files for runUpload. If expansion yields "a.pdf", "b.txt" and "c.XLSX",
// two files are uploaded and the outcome's skipped count is 1.
platform::Future<CalibrationUploadOutcome> runDropped(platform::ProviderContainer& container,
                                                      std::vector<std::string> paths,
                                                      platform::CancellationToken token) {
  std::vector<DroppedItem> items;
  for (std::string& path : paths) items.push_back(DroppedItem::file(std::move(path)));
  const std::size_t itemCount = items.size();
  auto expanding = expandDroppedItems(std::move(items));
  const std::vector<DroppedItem> expanded = co_await expanding;
  logInfo(std::string(kLog) + std::to_string(itemCount) + " item(s) dropped, expanded to " +
          std::to_string(expanded.size()) + " file(s) for upload");
  std::vector<PlatformFile> files;
  std::size_t skipped = 0;
  for (const DroppedItem& item : expanded) {
    if (token.isCancelled()) co_return CalibrationUploadOutcome{};
    // The filter runs after expansion, so it also judges files that were not dropped by name
    // themselves. Only the last path segment is passed, because a dot in a folder name must not be
    // taken for the start of an extension.
    if (!calibrationDocumentAccepted(lastSegment(item.path))) {
      ++skipped;
      continue;
    }
    // Each is read when its turn to upload comes, never all of them at once.
    files.emplace_back(item.path);
  }
  auto uploading = runUpload(container, std::move(files), skipped, true, token);
  co_return co_await uploading;
}

// Gives no value on success and an error text on failure. The staged entry is removed only once
// the server has confirmed the deletion.
platform::Future<std::optional<std::string>> runDelete(platform::ProviderContainer& container, std::string id,
                                                       std::string name) {
  logInfo(std::string(kLog) + "Deleting rate file \"" + name + "\" (" + id + ")");
  // The container and id are passed as arguments rather than captured: the lambda object dies at
  // the end of this statement, and captures would die with it, while parameters live on in the
  // coroutine's frame. Loading the client inside it lets that failure be caught together with
  // those of the request.
  platform::Future<bool> deleting = [](platform::ProviderContainer* container,
                                       std::string id) -> platform::Future<bool> {
    auto clientLoad = container->future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // The request is limited to one attempt. A repeat after a lost answer could find the file
    // already gone and report a failure for a deletion that worked.
    auto sending = client->delete_(goApiUrl("/go-api/user/files/" + platform::encodePathSegment(id)), std::nullopt, {},
                                   RetryConfig{.maxAttempts = 1});
    const HttpResponse response = co_await sending;
    co_return platform::isSuccessStatus(response.statusCode());
  }(&container, id);
  bool deleted = false;
  if (const std::exception_ptr failure = co_await platform::failureOf(deleting, platform::Cancellation::returned)) {
    logError(std::string(kLog) + "Failed to delete registered file " + id + ": " + describeException(failure).text);
  } else {
    deleted = deleting.get();
  }
  // A thrown failure and an unsuccessful status both end here with the same text for the caller;
  // the details of a thrown one are only in the log.
  if (!deleted) {
    const std::string text = "Exception: Server returned non-204 status";
    logError(std::string(kLog) + "Failed to delete rate file \"" + name + "\": " + text);
    co_return text;
  }
  logInfo(std::string(kLog) + "Rate file \"" + name + "\" deleted successfully");
  container.notifier(calibrationStagedFilesProvider).remove(id);
  platform::publishChange(container, {record_kinds::userFile, ""});
  co_return std::nullopt;
}

}  // namespace

const std::vector<std::string>& calibrationDocumentExtensions() {
  // Entries must be lower case and without a dot, because the check below compares them with a
  // lowered extension. The list is built once, so the returned reference stays valid.
  static const std::vector<std::string> extensions{"pdf", "docx", "xlsx", "csv", "xls"};
  return extensions;
}

// Judges by the text after the last dot, ignoring case: "Rates.PDF" passes, "rates.pdf.zip" does
// not, and a name without a dot or ending in one is refused.
bool calibrationDocumentAccepted(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  // The character is taken as unsigned because std::tolower is undefined for negative values,
  // which bytes of non-ASCII names can have where char is signed.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto& accepted = calibrationDocumentExtensions();
  return std::find(accepted.begin(), accepted.end(), extension) != accepted.end();
}

// The formats are spelled out in this text, so a change to the extension list has to be made here
// as well.
std::string calibrationSkippedText(std::size_t count) {
  return "Skipped " + counted(count, "unsupported file") + " — supported: PDF, DOCX, XLSX, XLS, CSV";
}

std::string calibrationAddedText(std::size_t count) { return "Added " + counted(count, "file") + " for extraction"; }

// Picked files are not checked against the extension list here, so the skipped count starts at 0;
// a caller that needs the check has to make it beforehand.
platform::Future<CalibrationUploadOutcome> uploadCalibrationDocuments(platform::ProviderContainer& container,
                                                                      std::vector<PlatformFile> files,
                                                                      platform::CancellationToken token) {
  return runUpload(container, std::move(files), 0, false, std::move(token));
}

platform::Future<CalibrationUploadOutcome> uploadDroppedCalibrationDocuments(platform::ProviderContainer& container,
                                                                             std::vector<std::string> paths,
                                                                             platform::CancellationToken token) {
  return runDropped(container, std::move(paths), std::move(token));
}

// Takes no cancellation token: once started, the deletion runs to its end and then uses the
// container, which must still exist.
platform::Future<std::optional<std::string>> deleteCalibrationDocument(platform::ProviderContainer& container,
                                                                       std::string id, std::string name) {
  return runDelete(container, std::move(id), std::move(name));
}

}  // namespace tessarel
