#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/services/rate_book/rate_book_listing.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

// The calibration report's two file actions: save the report page as "calibration-report.html", and open it in the
// system browser from a file of the process's private temporary directory (mode 0700, the file 0600), never a fixed
// shared path. Each ignores a second start while it runs; the two may run side by side. Each gives the toast to
// show, or none (ignored, a cancelled save, or the owner gone). Main loop only; work under way is dropped with it,
// telling nothing.
class CalibrationReportActions {
 public:
  static constexpr const char* kFileName = "calibration-report.html";
  // Launches a file URI in an external application; false when nothing took it.
  using FileLauncher = std::function<bool(const std::string& uri)>;

  CalibrationReportActions() = default;
  CalibrationReportActions(const CalibrationReportActions&) = delete;
  CalibrationReportActions& operator=(const CalibrationReportActions&) = delete;

  [[nodiscard]] bool downloading() const { return downloading_; }
  [[nodiscard]] bool opening() const { return opening_; }

  // `page` is the report's static HTML snapshot. "Report downloaded" once saved, "Could not download the report: "
  // and the failure's text (logged) when it failed.
  [[nodiscard]] platform::Future<std::optional<ScreenNotice>> download(platform::FileSelectorClient& selector,
                                                                       std::string page);
  // No toast once launched (logged); "Could not open the report in a browser: Exception: Could not open
  // "calibration-report.html" in a browser." when nothing took it, or the write's failure in its place.
  [[nodiscard]] platform::Future<std::optional<ScreenNotice>> openInBrowser(std::string page, FileLauncher launch);

  // Called after each flag change.
  void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

 private:
  void setBusy(bool* flag, bool busy);

  bool downloading_ = false;
  bool opening_ = false;
  std::function<void()> onChanged_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
