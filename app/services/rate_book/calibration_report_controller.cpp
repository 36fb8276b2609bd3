/*
 * Starts the report's file actions and passes each future to a coroutine that waits for the toast,
 * queues it and tells the listeners.
 */
#include "app/services/rate_book/calibration_report_controller.h"

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void CalibrationReportController::toggleSource() {
  showSource_ = !showSource_;
  changed();
}

void CalibrationReportController::download(std::string page) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) {
    logWarning("CalibrationReportView: no file dialogs to save the report");
    return;
  }
  // Hooked up once, by whichever action starts first. Capturing this is sound because actions_ is
  // a member and ends with the controller.
  if (!started_) actions_.setOnChanged([this] { changed(); });
  started_ = true;
  spawnHeld(telling(self<CalibrationReportController>(), actions_.download(*selector, std::move(page))));
}

void CalibrationReportController::openInBrowser(std::string page, CalibrationReportActions::FileLauncher launch) {
  if (!started_) actions_.setOnChanged([this] { changed(); });
  started_ = true;
  spawnHeld(telling(self<CalibrationReportController>(), actions_.openInBrowser(std::move(page), std::move(launch))));
}

// Static with the controller as a parameter, so that the coroutine's frame owns a share of it
// until the toast is posted; a member coroutine would hold only a bare this.
platform::Future<void> CalibrationReportController::telling(std::shared_ptr<CalibrationReportController> self,
                                                            platform::Future<std::optional<ScreenNotice>> work) {
  const std::optional<ScreenNotice> notice = co_await work;
  if (!notice) co_return;
  self->notices_.post(*notice);
  self->changed();
}

const platform::NotifierProviderFamily<CalibrationReportController, std::string> calibrationReportControllerProvider(
    "calibrationReportControllerProvider");

}  // namespace tessarel
