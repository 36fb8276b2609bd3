// The calibration card's visibility.

#include "app/services/dashboard/dashboard_menus.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessarel {
namespace {

TEST(CalibrationCardTest, ShowsOnlyAtNotStartedAndWhenTheSnoozeFlagHoldsFalse) {
  using Flag = platform::AsyncValue<bool>;
  const Flag failed = Flag::error({std::make_exception_ptr(std::runtime_error("x")), {}});
  const struct {
    const char* what;
    CalibrationStage stage;
    Flag snoozed;
    bool shown;
  } cases[] = {
      {"not started, not snoozed", CalibrationStage::notStarted, Flag::data(false), true},
      {"snoozed", CalibrationStage::notStarted, Flag::data(true), false},
      {"snooze loading", CalibrationStage::notStarted, Flag::loading(), false},
      {"snooze failed", CalibrationStage::notStarted, failed, false},
      {"in progress", CalibrationStage::inProgress, Flag::data(false), false},
      {"calibrated", CalibrationStage::calibrated, Flag::data(false), false},
      {"unknown", CalibrationStage::unknown, Flag::data(false), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calibrationCardVisible(c.stage, c.snoozed), c.shown) << c.what;
  }
  EXPECT_STREQ(kCalibrationSetupLocation, "/settings?tab=Calibration&sub=guide&onboarding=1");
}

}  // namespace
}  // namespace tessarel
