/*
 * Runs two actions of one shape: refuse a second start, raise a busy flag, do the work, turn an
 * exception into an error toast, lower the flag. Each takes a token from the scope at the start
 * and asks it before touching members again, because the owner may be gone by then.
 */
#include "app/services/rate_book/calibration_report_actions.h"

#include <gio/gio.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/private_temp_directory.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

// Call it only from within a catch block, since std::current_exception is null elsewhere. Log and
// toast get the same error text behind different leads.
ScreenNotice failureNotice(std::string lead, const std::string& logLead) {
  const std::string text = describeException(std::current_exception()).text;
  logError(logLead + text);
  return ScreenNotice{UserNotificationSeverity::error, std::move(lead) + text};
}

std::string fileUri(const std::filesystem::path& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  char* uri = g_file_get_uri(file);
  std::string text = uri;
  g_free(uri);
  g_object_unref(file);
  return text;
}

}  // namespace

void CalibrationReportActions::setBusy(bool* flag, bool busy) {
  *flag = busy;
  if (onChanged_) onChanged_();
}

platform::Future<std::optional<ScreenNotice>> CalibrationReportActions::download(platform::FileSelectorClient& selector,
                                                                                 std::string page) {
  if (downloading_) co_return std::nullopt;
  const platform::CancellationToken owner = scope_.token();
  setBusy(&downloading_, true);
  std::optional<ScreenNotice> notice;
  try {
    auto saving =
        triggerBrowserDownload(selector, std::vector<std::uint8_t>(page.begin(), page.end()), kFileName, "text/html");
    // A cancelled save dialog is no download to report.
    if (co_await saving) notice = ScreenNotice{UserNotificationSeverity::success, "Report downloaded"};
  } catch (...) {
    notice = failureNotice("Could not download the report: ", "CalibrationReportView: download failed: ");
  }
  // Without this check the flag and the listener would be reached through an object that no longer
  // exists.
  if (owner.isCancelled()) co_return std::nullopt;
  setBusy(&downloading_, false);
  co_return notice;
}

platform::Future<std::optional<ScreenNotice>> CalibrationReportActions::openInBrowser(std::string page,
                                                                                      FileLauncher launch) {
  if (opening_) co_return std::nullopt;
  const platform::CancellationToken owner = scope_.token();
  setBusy(&opening_, true);
  std::optional<ScreenNotice> notice;
  try {
    const std::filesystem::path path = writePrivateFile(
        privateTempDirectory(), kFileName,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    // An empty launcher is caught first, as calling an empty std::function throws an error with
    // other words. Both cases end in the handler below.
    if (!launch || !launch(fileUri(path))) {
      throw std::runtime_error(std::string("Exception: Could not open \"") + kFileName + "\" in a browser.");
    }
    logInfo(std::string("Opened ") + kFileName + " (" + path.string() + ") in the system browser");
  } catch (...) {
    notice =
        failureNotice("Could not open the report in a browser: ", "CalibrationReportView: open in browser failed: ");
  }
  // Nothing is awaited above, yet the launcher and the change listener are outside code that may
  // have dropped the owner.
  if (owner.isCancelled()) co_return std::nullopt;
  setBusy(&opening_, false);
  co_return notice;
}

}  // namespace tessarel
