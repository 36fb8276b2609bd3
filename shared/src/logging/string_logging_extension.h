#pragma once

#include <string_view>

#include "shared/src/logging/log_level.h"
#include "shared/src/logging/telemetry_record.h"

namespace tessarel {

class AppLoggingService;

// The log calls of all application code. They print nothing: each becomes one "trace" record of the telemetry
// service once it is initialised and is dropped before that. By convention the text starts with a bracketed
// component tag. Main loop only; never throw.
void logInfo(std::string_view message, const LogProperties& properties = {}) noexcept;
void logWarning(std::string_view message, const LogProperties& properties = {}) noexcept;
void logError(std::string_view message, const LogProperties& properties = {}) noexcept;
void logCritical(std::string_view message, const LogProperties& properties = {}) noexcept;

// The core the four calls share; `verbose` is never recorded.
void logMessage(std::string_view message, Severity severity, const LogProperties& properties = {}) noexcept;
// The same core over a given service: the one path of every trace record, LogUtils' and the facade's included.
void logMessage(AppLoggingService& service, std::string_view message, Severity severity,
                const LogProperties& properties = {}) noexcept;

}  // namespace tessarel
