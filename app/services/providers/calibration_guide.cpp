/*
 * Picks what the calibration tab shows from the report's state, the stage and the guide's own
 * flags, and prepares the report's time and format for display.
 */
#include "app/services/providers/calibration_guide.h"

#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

const Memory* CalibrationGuide::reportOf(const platform::AsyncValue<std::optional<Memory>>& report) {
  // The error is tested first, so a value held beside an error is not shown.
  if (report.hasError() || !report.value() || !*report.value()) return nullptr;
  return &**report.value();
}

CalibrationGuideMode CalibrationGuide::mode(const platform::AsyncValue<std::optional<Memory>>& report,
                                            CalibrationStage stage) {
  // With a known stage, a loading report does not bring back the spinner; the checks below decide.
  if (report.isLoading() && stage == CalibrationStage::unknown) return CalibrationGuideMode::loading;
  if (reportOf(report)) return CalibrationGuideMode::report;
  if (leftOnboarding_) return CalibrationGuideMode::setup;
  if (onboarding_ || stage == CalibrationStage::notStarted) {
    sawOnboarding_ = true;
    return CalibrationGuideMode::onboarding;
  }
  return CalibrationGuideMode::setup;
}

std::string calibrationReportTime(const DateTime& time) { return formatDatePattern(time, "MMM d, yyyy h:mm a"); }

bool calibrationReportIsHtml(const std::string& content) { return trimText(content).starts_with("<"); }

}  // namespace tessarel
