#pragma once

#include <optional>
#include <string>

#include "app/services/providers/calibration_stage_provider.h"
#include "platform/state/async_value.h"
#include "shared/src/memory/memory.h"

namespace tessarel {

// How the calibration sub-tab meets the user: a spinner while nothing is known yet, the first-time walk through the
// steps, the plain steps, or the published report with a way back into the steps.
enum class CalibrationGuideMode { loading, onboarding, setup, report };

// The guide's choices, kept as long as the calibration tab. Main loop only.
class CalibrationGuide {
 public:
  // `onboarding`: the user came from the onboarding call to action.
  explicit CalibrationGuide(bool onboarding) : onboarding_(onboarding) {}

  // The mode for the report's state and the stage, in this order: loading while the report loads and the stage is
  // unknown; a report (one that failed to load counts as none); setup once onboarding was skipped; onboarding when
  // asked for or not started; else setup. Showing onboarding is remembered for the what's-next banner.
  CalibrationGuideMode mode(const platform::AsyncValue<std::optional<Memory>>& report, CalibrationStage stage);
  // The report on show, or none.
  [[nodiscard]] static const Memory* reportOf(const platform::AsyncValue<std::optional<Memory>>& report);

  // "Skip for now": setup from now on, whatever the stage.
  void skipOnboarding() { leftOnboarding_ = true; }
  // In report mode, the set-up pager instead of the report, and back.
  void showSetup() { showingSetup_ = true; }
  void backToReport() { showingSetup_ = false; }
  [[nodiscard]] bool showingSetup() const { return showingSetup_; }
  void dismissWhatsNext() { whatsNextDismissed_ = true; }
  // Above the report after a first calibration seen from onboarding, until dismissed.
  [[nodiscard]] bool showsWhatsNext() const { return sawOnboarding_ && !whatsNextDismissed_; }

 private:
  bool onboarding_;
  bool showingSetup_ = false;
  bool leftOnboarding_ = false;
  bool sawOnboarding_ = false;
  bool whatsNextDismissed_ = false;
};

// The one date form of the report's times, "MMM d, yyyy h:mm a" in local time.
[[nodiscard]] std::string calibrationReportTime(const DateTime& time);
// The report is HTML when its trimmed content starts with "<".
[[nodiscard]] bool calibrationReportIsHtml(const std::string& content);

}  // namespace tessarel
