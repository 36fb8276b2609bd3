#pragma once

#include <optional>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Report;

inline constexpr const char* kReportConversionTaskLabel = "Converting to the new format";
inline constexpr const char* kReportConversionFailedLog = "ReportFormatUpgrade: conversion failed for ";

// Rebuilds a report stored as markdown in HTML: shows the report's document task while the server converts it,
// bumps reportsVersionProvider once the converted report was read back, and gives that report. Any failure is
// logged and gives none; a cancellation passes unchanged. Main loop only; `container` outlives the call.
[[nodiscard]] platform::Future<std::optional<Report>> upgradeReportFormat(platform::ProviderContainer& container,
                                                                          Report report);

}  // namespace tessarel
