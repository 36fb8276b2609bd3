#pragma once

#include "platform/json/json_reader.h"
#include "platform/state/provider.h"

namespace tessarel {

// The calibration tab's board memories and report. Until the calibration tab brings its own, empty values that
// agent tools invalidate so that they reload.
inline const auto calibrationBoardMemoriesProvider =
    platform::Provider<Json>("calibrationBoardMemoriesProvider", [](platform::Ref&) { return Json::array(); });
inline const auto calibrationReportProvider =
    platform::Provider<Json>("calibrationReportProvider", [](platform::Ref&) { return Json::object(); });

}  // namespace tessarel
