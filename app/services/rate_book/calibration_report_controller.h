#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/rate_book/calibration_report_actions.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The work of the published calibration report's view, which outlives the view's widgets: its two file actions (each
// run once however often it is pressed), whether the source shows instead of the preview, and what each action tells
// the user. Keyed by the report's uid. Main loop only.
class CalibrationReportController final : public platform::ControllerNotifier {
 public:
  explicit CalibrationReportController(std::string uid) : uid_(std::move(uid)) {}

  [[nodiscard]] const CalibrationReportActions& actions() const { return actions_; }
  [[nodiscard]] bool showingSource() const { return showSource_; }
  void toggleSource();
  // `page` is the report's static HTML snapshot, saved through the installed file dialogs.
  void download(std::string page);
  void openInBrowser(std::string page, CalibrationReportActions::FileLauncher launch);
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> telling(std::shared_ptr<CalibrationReportController> self,
                                                      platform::Future<std::optional<ScreenNotice>> work);

  std::string uid_;
  bool started_ = false;
  CalibrationReportActions actions_;
  bool showSource_ = false;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<CalibrationReportController, std::string>
    calibrationReportControllerProvider;

}  // namespace tessarel
