#pragma once

#include "app/core/route_paths.h"
#include "app/services/providers/calibration_stage_provider.h"
#include "platform/state/async_value.h"

namespace tessarel {

inline constexpr const char* kCalibrationCardTitle = "Set up your pricing — about 30 minutes";
inline constexpr const char* kCalibrationCardText =
    "Upload a price list or a past invoice and Tessarel learns your rates, so assessments price themselves.";

// The onboarding card shows only while the stage is notStarted and the snooze flag holds false (not while it loads
// or after it failed).
[[nodiscard]] bool calibrationCardVisible(CalibrationStage stage, const platform::AsyncValue<bool>& snoozed);

}  // namespace tessarel
