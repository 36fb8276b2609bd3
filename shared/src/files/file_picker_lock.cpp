/*
 * Shows one file dialog at a time for the whole process and returns what was chosen as
 * PlatformFile values. pickFiles and pickFile wrap the selector's call in a function and pass it
 * to guard, which claims the process-wide marker, awaits the dialog, frees the marker and logs the
 * outcome. filesOf and fileOf then turn the paths into files. A closed, an ignored and a refused
 * dialog all give an empty path list, so only the log tells them apart.
 */
#include "shared/src/files/file_picker_lock.h"

#include <chrono>
#include <functional>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

using platform::Clock;
using platform::Future;

constexpr const char* kPlatform = "linux";

// The active-dialog marker: present exactly while a dialog of the lock is open.
std::optional<Clock::TimePoint>& activeDialog() {
  static std::optional<Clock::TimePoint> marker;
  return marker;
}

// Whole milliseconds, cut rather than rounded: 1999.9 ms gives "1999".
std::string durationMs(Clock::TimePoint start) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::current().now() - start);
  return std::to_string(elapsed.count());
}

platform::FileDialogOptions dialogOptions(const PickFilesOptions& options) {
  platform::FileDialogOptions dialog;
  switch (options.type) {
    case PickerFileType::any:
      break;
    case PickerFileType::media:
      dialog.acceptedTypeGroups.push_back({"Media", {}, {"image/*", "video/*"}});
      break;
    case PickerFileType::image:
      dialog.acceptedTypeGroups.push_back({"Images", {}, {"image/*"}});
      break;
    case PickerFileType::video:
      dialog.acceptedTypeGroups.push_back({"Videos", {}, {"video/*"}});
      break;
    case PickerFileType::audio:
      dialog.acceptedTypeGroups.push_back({"Audio", {}, {"audio/*"}});
      break;
    case PickerFileType::custom:
      // Without a list of extensions, custom adds no group, which gives the same options as any.
      if (options.allowedExtensions) dialog.acceptedTypeGroups.push_back({"Files", *options.allowedExtensions, {}});
      break;
  }
  return dialog;
}

// Runs one dialog through the marker. `open` gives the dialog's paths (zero or one for a single file).
Future<std::vector<std::string>> guard(std::function<Future<std::vector<std::string>>()> open, PickerFileType type,
                                       bool allowMultiple) {
  const std::string multiple = allowMultiple ? "true" : "false";
  // No co_await stands between this check and setting the marker below, so on the main loop no
  // second request can slip in.
  if (activeDialog()) {
    logWarning(kPickerIgnoredLog, {{"platform", kPlatform}, {"type", toString(type)}, {"allowMultiple", multiple}});
    co_return std::vector<std::string>{};
  }
  const Clock::TimePoint start = Clock::current().now();
  activeDialog() = start;
  logInfo(kPickerOpeningLog, {{"platform", kPlatform}, {"type", toString(type)}, {"allowMultiple", multiple}});
  std::vector<std::string> paths;
  // The coroutine turns an exception thrown by open() itself into a failed future; thrown straight
  // from guard it would skip the reset and leave the picker blocked. The function is a parameter,
  // not a capture, because captures live in the temporary lambda and would be gone once the
  // coroutine resumes.
  Future<std::vector<std::string>> attempt =
      [](std::function<Future<std::vector<std::string>>()> open) -> Future<std::vector<std::string>> {
    Future<std::vector<std::string>> dialog = open();
    co_return co_await dialog;
  }(std::move(open));
  // Gives the failure as a value, cancellation included, so that the one reset below serves
  // success, failure and cancellation.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) paths = attempt.get();
  // Cleared before the result goes out, so a caller can open the next dialog as soon as it
  // resumes.
  activeDialog().reset();
  if (!failure) {
    if (!paths.empty()) {
      logInfo(
          kPickerSelectedLog,
          {{"platform", kPlatform}, {"fileCount", std::to_string(paths.size())}, {"durationMs", durationMs(start)}});
    } else {
      logInfo(kPickerClosedLog, {{"platform", kPlatform}, {"durationMs", durationMs(start)}});
    }
    co_return paths;
  }
  bool refusedAsSecondDialog = false;
  try {
    std::rethrow_exception(failure);
  } catch (const platform::CancelledError&) {
    // Cancellation goes on to the awaiting caller without an error line.
    throw;
  } catch (const platform::PluginChannelError& error) {
    // A refusal as a second dialog counts as nothing chosen, unlike other channel errors, which
    // are rethrown below.
    refusedAsSecondDialog = error.code() == platform::FileSelectorClient::kMultipleRequest;
    if (refusedAsSecondDialog) {
      logWarning(kPickerMultipleRequestLog, {{"platform", kPlatform}, {"durationMs", durationMs(start)}});
    } else {
      logError(kPickerNativeFailureLog, {{"platform", kPlatform},
                                         {"code", error.code()},
                                         {"message", error.message()},
                                         {"durationMs", durationMs(start)}});
    }
  } catch (const std::exception& error) {
    logError("File picker failed",
             {{"platform", kPlatform}, {"error", error.what()}, {"durationMs", durationMs(start)}});
  } catch (...) {
    logError("File picker failed",
             {{"platform", kPlatform}, {"error", "unknown error"}, {"durationMs", durationMs(start)}});
  }
  if (refusedAsSecondDialog) co_return std::vector<std::string>{};
  std::rethrow_exception(failure);
}

Future<std::vector<std::string>> openMany(platform::FileSelectorClient* selector, platform::FileDialogOptions dialog) {
  return selector->openFiles(std::move(dialog));
}

// Gives the single path the list form guard expects; no path becomes an empty list.
Future<std::vector<std::string>> openOne(platform::FileSelectorClient* selector, platform::FileDialogOptions dialog) {
  Future<std::optional<std::string>> opening = selector->openFile(std::move(dialog));
  std::optional<std::string> path = co_await opening;
  co_return path ? std::vector<std::string>{*path} : std::vector<std::string>{};
}

Future<std::vector<PlatformFile>> filesOf(Future<std::vector<std::string>> picking) {
  std::vector<std::string> paths = co_await picking;
  std::vector<PlatformFile> files;
  for (auto& path : paths) files.emplace_back(std::move(path));
  co_return files;
}

Future<std::optional<PlatformFile>> fileOf(Future<std::vector<std::string>> picking) {
  std::vector<std::string> paths = co_await picking;
  if (paths.empty()) co_return std::nullopt;
  co_return PlatformFile(std::move(paths.front()));
}

}  // namespace

std::string toString(PickerFileType type) {
  switch (type) {
    case PickerFileType::any:
      return "any";
    case PickerFileType::media:
      return "media";
    case PickerFileType::image:
      return "image";
    case PickerFileType::video:
      return "video";
    case PickerFileType::audio:
      return "audio";
    case PickerFileType::custom:
      return "custom";
  }
  // Reached by a value outside the enumerators; a new enumerator without its own case would be
  // logged as "any".
  return "any";
}

Future<std::vector<PlatformFile>> FilePickerLock::pickFiles(platform::FileSelectorClient& selector,
                                                            PickFilesOptions options) {
  // The bound options are copied into openMany when guard calls it; the selector is held by
  // pointer and must still exist then.
  auto open = std::bind(&openMany, &selector, dialogOptions(options));
  return filesOf(guard(std::move(open), options.type, true));
}

Future<std::optional<PlatformFile>> FilePickerLock::pickFile(platform::FileSelectorClient& selector,
                                                             PickFilesOptions options) {
  auto open = std::bind(&openOne, &selector, dialogOptions(options));
  return fileOf(guard(std::move(open), options.type, false));
}

bool FilePickerLock::isActive() { return activeDialog().has_value(); }

}  // namespace tessarel
