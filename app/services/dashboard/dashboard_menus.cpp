/*
 * Gates the calibration card; hasValue() is tested before the flag is dereferenced, so
 * short-circuiting guards the read.
 */
#include "app/services/dashboard/dashboard_menus.h"

namespace tessarel {

bool calibrationCardVisible(CalibrationStage stage, const platform::AsyncValue<bool>& snoozed) {
  if (stage != CalibrationStage::notStarted) return false;
  return snoozed.hasValue() && !snoozed.hasError() && !*snoozed.value();
}

}  // namespace tessarel
